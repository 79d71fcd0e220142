// The tests floor: the computation floor plus the test table and the test files. What lives on
// this floor includes only base/, compute/ and runs/; what it needs done above it (a redraw of
// the curves) it asks for through the hooks the core sets.
#pragma once

#include "compute/piso_calculo.h"

#include <memory>

namespace qx4 {

class TablaEnsayos;
class FicherosEnsayo;

class PisoEnsayos : public PisoCalculo {
public:
    PisoEnsayos(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    std::unique_ptr<TablaEnsayos> tabla;
    std::unique_ptr<FicherosEnsayo> ficheros;

protected:
    ~PisoEnsayos();
};

} // namespace qx4
