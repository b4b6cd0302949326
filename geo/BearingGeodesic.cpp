/*
 * Fixes the geodesic once, from home and a true bearing, so that each later lookup by distance
 * only converts km to the metres GeographicLib works in.
 */
#include "geo/BearingGeodesic.h"

#include <GeographicLib/Geodesic.hpp>

namespace {

constexpr double kMetresPerKm = 1000;

}  // namespace

BearingGeodesic::BearingGeodesic(LatLon home, double bearingDeg)
    : m_line(GeographicLib::Geodesic::WGS84().Line(
          home.latDeg, home.lonDeg, bearingDeg,
          GeographicLib::Geodesic::STANDARD | GeographicLib::Geodesic::DISTANCE_IN)) {}

LatLon BearingGeodesic::PointAtKm(double km) const {
    double lat;
    double lon;
    m_line.Position(km * kMetresPerKm, lat, lon);
    return LatLon{lat, lon};
}
