// The tests floor: the computation floor plus the test table and the test files. What lives on
// this floor includes only base/, compute/ and runs/; what it needs done above it (a redraw of
// the curves) it asks for through the hooks the core sets.
#pragma once

#include "compute/piso_calculo.h"

#include <functional>
#include <memory>

namespace qx4 {

class TablaEnsayos;
class FicherosEnsayo;

// What the tests floor has done above it; the core sets them when it wires the floors together.
// An empty hook does nothing (nothing redrawn, no cut armed, no next name).
struct GanchosEnsayos {
    std::function<void()> redibujar;       // every listed test drawn again
    std::function<bool()> corte_armado;    // the cut mode waits for a cursor position
    std::function<void()> desarmar_corte;  // the cut mode ends
    // The run name that follows a taken one, as the recording names its runs.
    std::function<QString(const QString &)> nombre_siguiente;
};

class PisoEnsayos : public PisoCalculo {
public:
    PisoEnsayos(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    std::unique_ptr<TablaEnsayos> tabla;
    std::unique_ptr<FicherosEnsayo> ficheros;
    GanchosEnsayos ganchos_ensayos;

    void Redibujar() const
    {
        if (ganchos_ensayos.redibujar)
            ganchos_ensayos.redibujar();
    }
    bool CorteArmado() const { return ganchos_ensayos.corte_armado && ganchos_ensayos.corte_armado(); }

protected:
    ~PisoEnsayos();
};

} // namespace qx4
