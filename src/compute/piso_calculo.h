// The computation floor: the shared tables and settings (Entorno) and the evaluation that works
// on them. What lives on this floor includes only base/ and compute/.
#pragma once

#include "base/entorno.h"

#include <memory>

namespace qx4 {

class Computo;
class Unidades;

class PisoCalculo : public Entorno {
public:
    PisoCalculo(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    std::unique_ptr<Computo> computo;
    std::unique_ptr<Unidades> unidades;

protected:
    ~PisoCalculo();
};

} // namespace qx4
