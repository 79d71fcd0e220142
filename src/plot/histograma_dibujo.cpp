/*
 * Paints the histogram on a white canvas: a labelled ruler below, a vertical line for every tenth
 * bin, and the modal ratio boxed in red. Bin indices double as X positions, ten to a unit of
 * ratio.
 */
#include "plot/histograma_dibujo.h"

#include "base/numbers.h"
#include "compute/histogram.h"
#include "plot/canvas.h"

#include <algorithm>

namespace qx4 {

void DibujarHistograma(const HistogramaRelacion &h, Lienzo &L)
{
    L.ColorFondo(0xFFFFFF);
    L.Limpiar();
    L.AnchoLinea(1);
    L.EstiloLinea(0);
    L.ColorTinta(0);
    if (!h.hay_ensayo || h.cuenta_pico == 0)
        return;

    const double base = L.Alto() - 500;
    L.Linea(0, base, L.Ancho(), base, 0);
    const double s = (L.Ancho() - 500) / 2500;
    auto xDe = [s](int t) { return s * t + 100; };
    for (int t = 0; t <= 2500; t += 100) {
        L.Linea(xDe(t), base, xDe(t), base + 200, 0);
        L.Texto(xDe(t), base + 200, QString::number(t / 10));
    }
    L.AnchoLinea(2);
    const double k = base / h.cuenta_pico;
    for (int t = 0; t <= 2500; t += 10)
        L.Linea(xDe(t), base - k * h.cuentas[size_t(t)], xDe(t), base, 0);

    // A ratio_moda of 12.3 gives bin 123, which the loop in tens steps over, so its line is drawn
    // here.
    const int t = std::clamp(int(CInt(double(h.ratio_moda) * 10)), 0, HistogramaRelacion::kBins - 1);
    L.Caja(xDe(t), 0, xDe(t) + 400, 200, 0xFF0000, true);
    L.ColorTinta(0xFFFFFF);
    L.Texto(xDe(t), 0, FormatoDecimal(h.ratio_moda, 1));
    L.Linea(xDe(t), base - k * h.cuentas[size_t(t)], xDe(t), base, 0xFF0000);
    L.ColorTinta(0);
}

} // namespace qx4
