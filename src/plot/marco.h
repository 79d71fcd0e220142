// The frame of a chart: its Y axis at the left margin and its X axis, solid lines over the
// dotted grid. The main chart and the extra channels' chart draw it the same way.
#pragma once

#include <cstdint>

namespace qx4 {

class Lienzo;

// Draws the Y axis from the top down to base_y at x = margen and the X axis from margen to
// fin_x at base_y, in color, and leaves the target drawing solid lines two pixels wide, as the
// curves that follow are drawn.
void DibujarMarco(Lienzo &L, int32_t margen, int32_t fin_x, int32_t base_y, int32_t color);

} // namespace qx4
