#pragma once

// A position in signed degrees: latitude north positive, longitude east
// positive.
struct LatLon {
    double latDeg = 0;
    double lonDeg = 0;

    bool operator==(const LatLon&) const = default;
};
