/*
 * Draws both axes at the line width already set, then sets width 2 for later lines.
 */
#include "plot/marco.h"

#include "plot/canvas.h"

namespace qx4 {

void DibujarMarco(Lienzo &L, int32_t margen, int32_t fin_x, int32_t base_y, int32_t color)
{
    L.EstiloLinea(0);
    L.ColorTinta(color);
    L.Linea(margen, 0, margen, base_y, color);
    L.Linea(margen, base_y, fin_x, base_y, color);
    L.AnchoLinea(2);
}

} // namespace qx4
