// The ignition spike filter over the engine rpm of a test already in memory.
#pragma once

namespace qx4 {

class Muestras;

// The spike filter over column col of samples 4 .. cuenta - 2: a value outside
// (held / 1.6, held / 0.6) is replaced by the last accepted one, at most three times in a row.
void FiltroEncendido(Muestras &m, int columna, int cuenta);

} // namespace qx4
