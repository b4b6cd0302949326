#pragma once

#include <cmath>

// A position in signed degrees: latitude north positive, longitude east
// positive.
struct LatLon {
    double latDeg = 0;
    double lonDeg = 0;

    bool operator==(const LatLon&) const = default;
};

// Whether `place` lies on the earth: a latitude within the poles and a
// finite longitude. The settings take any text, so a home may not.
inline bool IsOnEarth(LatLon place) {
    return std::fabs(place.latDeg) <= 90 && std::isfinite(place.lonDeg);
}
