#pragma once

#include <vector>

#include "geo/MapFrame.h"

// A device point of a path drawing.
struct DevicePoint {
    int x = 0;
    int y = 0;
};

// The point `miles` from home along `bearingDeg` on the great-circle map.
inline DevicePoint GreatCirclePoint(const MapFrame& frame, double bearingDeg, double miles) {
    DevicePoint point;
    frame.ProjectGreatCircle(bearingDeg, miles, point.x, point.y);
    return point;
}

// A label's rectangle in device units, left and top included, right and
// bottom not.
struct LabelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Finds room for the path labels of one pass: beside the target's mark, or
// moved in towards the map's centre when the mark sits on the rim, never
// over another path label and never off the map. On the great-circle map a
// label stays inside the outer ring, so the bearing labels round it stay
// clear.
class PathLabelPlacer {
public:
    PathLabelPlacer(const MapFrame& frame, bool greatCircle);

    // The box for a label `width` by `height` beside the mark at `mark`,
    // `gap` device units clear of its centre; it is kept from later labels.
    // Where no place is free the box goes above the mark, inside the device.
    LabelBox Place(DevicePoint mark, int gap, int width, int height);

private:
    bool Free(const LabelBox& box) const;

    const MapFrame& m_frame;
    bool m_greatCircle;
    DevicePoint m_centre;
    std::vector<LabelBox> m_placed;
};
