// Cutting a line segment to a rectangle (Liang-Barsky), for the drawing targets.
#pragma once

#include <algorithm>

namespace qx4 {

// Narrows [t0, t1], the part of the segment's parameter kept, to where p * t <= q. False when
// nothing is left.
inline bool RecortarBorde(double p, double q, double &t0, double &t1)
{
    if (p == 0)
        return q >= 0;
    const double r = q / p;
    if (p < 0) {
        if (r > t1)
            return false;
        t0 = std::max(t0, r);
    } else {
        if (r < t0)
            return false;
        t1 = std::min(t1, r);
    }
    return true;
}

// The segment from (x1, y1) along (dx, dy) cut to lo_x..hi_x by lo_y..hi_y: the part kept is
// t0..t1 of its parameter. False when it lies wholly outside.
inline bool RecortarSegmento(double x1, double y1, double dx, double dy, double lo_x, double hi_x, double lo_y,
                             double hi_y, double &t0, double &t1)
{
    return RecortarBorde(-dx, x1 - lo_x, t0, t1) && RecortarBorde(dx, hi_x - x1, t0, t1) &&
           RecortarBorde(-dy, y1 - lo_y, t0, t1) && RecortarBorde(dy, hi_y - y1, t0, t1);
}

} // namespace qx4
