#include "geo/HomePath.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

#include "geo/GreatCircle.h"

namespace {

constexpr double kMetresPerKm = 1000;
constexpr double kFullCircleDeg = 360;

// GeographicLib gives azimuths in [-180, 180]; the map and the readout use
// [0, 360).
double CompassBearing(double azimuthDeg) {
    const double bearing = std::fmod(azimuthDeg + kFullCircleDeg, kFullCircleDeg);
    return bearing >= kFullCircleDeg ? 0 : bearing;
}

GeographicLib::GeodesicLine LineFromHome(LatLon home, LatLon target) {
    constexpr unsigned kCaps =
        GeographicLib::Geodesic::STANDARD | GeographicLib::Geodesic::DISTANCE_IN;
    return GeographicLib::Geodesic::WGS84().InverseLine(home.latDeg, home.lonDeg, target.latDeg,
                                                        target.lonDeg, kCaps);
}

}  // namespace

double HomePath::shortMiles() const { return shortKm / kKmPerStatuteMile; }
double HomePath::longMiles() const { return longKm / kKmPerStatuteMile; }

GeodesicFromHome::GeodesicFromHome(LatLon home, LatLon target)
    : m_line(LineFromHome(home, target)) {
    double lat;
    double lon;
    double azimuth;
    double circuitMetres;
    m_line.ArcPosition(kFullCircleDeg, lat, lon, azimuth, circuitMetres);
    m_path.shortKm = m_line.Distance() / kMetresPerKm;
    m_path.circuitKm = circuitMetres / kMetresPerKm;
    m_path.longKm = m_path.circuitKm - m_path.shortKm;
    // For a target on home itself GeographicLib runs the line south along
    // the meridian (azimuth 180); the readout at home says north instead.
    m_path.shortBearingDeg = m_path.shortKm == 0 ? 0 : CompassBearing(m_line.Azimuth());
    m_path.longBearingDeg = CompassBearing(m_path.shortBearingDeg + kFullCircleDeg / 2);
}

LatLon GeodesicFromHome::PointAtKm(double km) const {
    double lat;
    double lon;
    m_line.Position(km * kMetresPerKm, lat, lon);
    return LatLon{lat, lon};
}

HomePath PathFromHome(LatLon home, LatLon target) { return GeodesicFromHome(home, target).Path(); }
