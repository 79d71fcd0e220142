// The ratio histogram as the histogram window shows it.
#pragma once

namespace qx4 {

class HistogramaRelacion;
class Lienzo;

// The histogram on a target of its own (the histogram window's picture).
void DibujarHistograma(const HistogramaRelacion &h, Lienzo &l);

} // namespace qx4
