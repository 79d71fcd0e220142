// The drawing floor: the tests floor plus the curves. What lives on this floor includes only
// base/, compute/, runs/ and plot/.
#pragma once

#include "runs/piso_ensayos.h"

#include <memory>

namespace qx4 {

class Graficos;

class PisoGraficos : public PisoEnsayos {
public:
    PisoGraficos(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    std::unique_ptr<Graficos> graficos;

protected:
    ~PisoGraficos();
};

} // namespace qx4
