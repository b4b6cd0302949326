/*
 * Turns points of a picture into positions or readouts, checking bounds first.
 */
#include "shell/DrawnMap.h"

#include "geo/MapFrameInverse.h"
#include "geo/PathText.h"

bool DrawnMap::OnPicture(QPoint point) const {
    // The far edges are exclusive: a picture 100 wide takes x from 0 to 99, and an empty one takes
    // none.
    return point.x() >= 0 && point.y() >= 0 && point.x() < pictureSize.width() &&
           point.y() < pictureSize.height();
}

std::optional<LatLon> DrawnMap::PositionAt(QPoint point) const {
    if (!OnPicture(point)) return std::nullopt;
    return UnprojectMap(frame, mapType, point.x(), point.y());
}

std::optional<std::string> DrawnMap::ReadoutAt(QPoint point) const {
    if (!OnPicture(point)) return std::nullopt;
    return ::ReadoutAt(frame, mapType, point.x(), point.y());
}
