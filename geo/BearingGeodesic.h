#pragma once

#include <GeographicLib/GeodesicLine.hpp>

#include "geo/LatLon.h"

// The WGS84 geodesic that leaves home on a true bearing: where an antenna
// pointed that way sends its beam, as the paths to targets run.
class BearingGeodesic {
public:
    BearingGeodesic(LatLon home, double bearingDeg);

    // The point `km` out along it; longitudes come back in [-180, 180].
    LatLon PointAtKm(double km) const;

private:
    GeographicLib::GeodesicLine m_line;
};
