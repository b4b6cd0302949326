#pragma once

#include <algorithm>

// A box in device units, edges included.
struct ClipBox {
    double left;
    double top;
    double right;
    double bottom;
};

// Liang-Barsky: the part of the segment from (x0, y0) to (x0 + dx, y0 + dy)
// that lies in `box`, as the parameters t0 <= t1 within [0, 1] of its ends;
// false when nothing is left.
inline bool ClipSegmentRange(const ClipBox& box, double x0, double y0, double dx, double dy,
                             double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}
