#include "render/PathLabelPlacer.h"

#include <algorithm>
#include <cmath>

#include "geo/MapFrame.h"

namespace {

// The four places round a mark, most natural first: above, below, right,
// left; `gap` device units clear of the mark.
LabelBox Beside(DevicePoint mark, int gap, int width, int height, int side) {
    switch (side) {
        case 0:
            return {mark.x - width / 2, mark.y - gap - height, mark.x - width / 2 + width,
                    mark.y - gap};
        case 1:
            return {mark.x - width / 2, mark.y + gap, mark.x - width / 2 + width,
                    mark.y + gap + height};
        case 2:
            return {mark.x + gap, mark.y - height / 2, mark.x + gap + width,
                    mark.y - height / 2 + height};
        default:
            return {mark.x - gap - width, mark.y - height / 2, mark.x - gap,
                    mark.y - height / 2 + height};
    }
}

bool WithinRadius(int x, int y, DevicePoint centre, double radius) {
    return std::hypot(static_cast<double>(x) - centre.x, static_cast<double>(y) - centre.y) <=
           radius;
}

}  // namespace

PathLabelPlacer::PathLabelPlacer(const MapFrame& frame, bool greatCircle)
    : m_frame(frame),
      m_greatCircle(greatCircle),
      m_centre{frame.m_nCenterX, frame.m_nCenterY + (greatCircle ? frame.m_nPrintOffset : 0)} {}

bool PathLabelPlacer::Free(const LabelBox& box) const {
    if (box.left < 0 || box.top < 0 || box.right > m_frame.m_nDeviceWidth ||
        box.bottom > m_frame.m_nDeviceHeight) {
        return false;
    }
    if (m_greatCircle) {
        const double ring = std::abs(static_cast<double>(m_frame.m_nPlotRadius));
        for (const int x : {box.left, box.right}) {
            for (const int y : {box.top, box.bottom}) {
                if (!WithinRadius(x, y, m_centre, ring)) return false;
            }
        }
    } else if (box.right > 2 * m_frame.m_nCenterX || box.bottom > 2 * m_frame.m_nCenterY) {
        return false;
    }
    // Type set line on line reads as one block: keep a fifth of a line
    // between labels.
    const int pad = std::max(1, (box.bottom - box.top) / 5);
    const LabelBox padded{box.left - pad, box.top - pad, box.right + pad, box.bottom + pad};
    return std::none_of(m_placed.begin(), m_placed.end(),
                        [&](const LabelBox& placed) { return placed.Overlaps(padded); });
}

LabelBox PathLabelPlacer::Place(DevicePoint mark, int gap, int width, int height) {
    // Steps of a line's height from the mark towards the centre, for a mark
    // on or near the rim whose label has no room outward.
    const double dx = static_cast<double>(m_centre.x) - mark.x;
    const double dy = static_cast<double>(m_centre.y) - mark.y;
    const double toCentre = std::hypot(dx, dy);
    const int step = std::max(height, 1);
    // However many labels crowd in, the search is bounded.
    constexpr double kMostSteps = 64;
    const int steps = static_cast<int>(std::min(toCentre / step, kMostSteps));
    for (int i = 0; i <= steps; ++i) {
        const double along = i == 0 ? 0 : static_cast<double>(i) * step / toCentre;
        const DevicePoint from{mark.x + static_cast<int>(std::lround(dx * along)),
                               mark.y + static_cast<int>(std::lround(dy * along))};
        for (int side = 0; side < 4; ++side) {
            const LabelBox box = Beside(from, gap, width, height, side);
            if (Free(box)) {
                m_placed.push_back(box);
                return box;
            }
        }
    }
    LabelBox box = Beside(mark, gap, width, height, 0);
    const int shift =
        std::clamp(box.left, 0, std::max(m_frame.m_nDeviceWidth - width, 0)) - box.left;
    box.left += shift;
    box.right += shift;
    m_placed.push_back(box);
    return box;
}
