// Tools that rework the samples of a test already in memory: the engine rpm rebuilt from the
// roller speed and the ratio, and the ignition spike filter over the engine rpm.
#pragma once

namespace qx4 {

class Nucleo;
class Muestras;

class HerramientasMuestras {
public:
    explicit HerramientasMuestras(Nucleo &n);

    bool mnFiltrar_checked = false; // the menu item's check mark (toggled on every use)

    // "Recalcular RPM" on the current test (asks first).
    void RecalcularRPM();
    // "Filtrar encendido" on the selected test.
    void FiltrarEncendido();

private:
    Nucleo &n;
};

// The spike filter over column col of samples 4 .. cuenta - 2: a value outside
// (held / 1.6, held / 0.6) is replaced by the last accepted one, at most three times in a row.
void FiltroEncendido(Muestras &m, int columna, int cuenta);

} // namespace qx4
