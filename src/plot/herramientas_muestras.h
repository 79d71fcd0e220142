// Tools that rework the samples of a listed test and redraw it: the engine rpm rebuilt from the
// roller speed and the ratio, and the ignition spike filter over the engine rpm.
#pragma once

namespace qx4 {

class PisoGraficos;

class HerramientasMuestras {
public:
    explicit HerramientasMuestras(PisoGraficos &n);

    bool mnFiltrar_checked = false; // the menu item's check mark (toggled on every use)

    // "Recalcular RPM" on the current test (asks first).
    void RecalcularRPM();
    // "Filtrar encendido" on the selected test.
    void FiltrarEncendido();

private:
    PisoGraficos &n;
};

} // namespace qx4
