#pragma once

#include <QPoint>
#include <QSize>
#include <optional>
#include <string>

#include "geo/LatLon.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "geo/MapRequest.h"
#include "text/PathText.h"

// What a finished screen pass drew, kept with the picture it drew: the
// frame and map type that turn a point of that picture back into a
// position. The settings may have moved on since (a new pass is due); the
// picture on the screen has not, and neither has this.
struct DrawnMap {
    MapFrame frame;
    MapType mapType = MapType::GreatCircle;
    QSize pictureSize;
    PathTextStyle style;  // as the pass drew its labels

    // The position a point of the picture shows; none beyond the picture or
    // off the drawn world.
    std::optional<LatLon> PositionAt(QPoint point) const {
        if (!OnPicture(point)) return std::nullopt;
        return UnprojectMap(frame, mapType, point.x(), point.y());
    }
    // The readout of that position seen from the frame's home (see
    // ReadoutAt); none where PositionAt gives none.
    std::optional<std::string> ReadoutAt(QPoint point) const {
        if (!OnPicture(point)) return std::nullopt;
        return ::ReadoutAt(frame, mapType, point.x(), point.y(), style);
    }

private:
    bool OnPicture(QPoint point) const {
        return point.x() >= 0 && point.y() >= 0 && point.x() < pictureSize.width() &&
               point.y() < pictureSize.height();
    }
};
