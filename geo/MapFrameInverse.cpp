#include "geo/MapFrameInverse.h"

#include <cmath>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"

namespace {

constexpr double kAntipodeDeg = 180;
constexpr double kPoleGuard = 1e-15;

double Degrees(double radians) { return radians * 180 / kPi; }

}  // namespace

LatLon DestinationOnSphere(LatLon home, double bearingDeg, double miles) {
    const double phi = Radians(home.latDeg);
    const double bearing = Radians(bearingDeg);
    const double arc = Radians(miles / kStatuteMilesPerDegree);
    const double sinLat =
        std::sin(phi) * std::cos(arc) + std::cos(phi) * std::sin(arc) * std::cos(bearing);
    // Rounding may carry the sine a hair past 1 at the poles.
    const double lat = std::asin(std::fmax(-1.0, std::fmin(1.0, sinLat)));
    double dLon;
    if (std::cos(phi) < kPoleGuard) {
        // Home on a pole (cos(phi) is a rounding remainder of 6e-17): every
        // way is south, or north, and GreatCircle reads bearings from the
        // meridian of home's longitude.
        dLon = phi > 0 ? kPi - bearing : bearing;
    } else {
        dLon = std::atan2(std::sin(bearing) * std::sin(arc) * std::cos(phi),
                          std::cos(arc) - std::sin(phi) * sinLat);
    }
    return LatLon{Degrees(lat), std::remainder(home.lonDeg + Degrees(dLon), 360.0)};
}

std::optional<LatLon> UnprojectGreatCircle(const MapFrame& frame, int x, int y) {
    if (frame.m_nPlotRadius <= 0 || !(frame.m_dRadiusMiles > 0)) return std::nullopt;
    // ProjectGreatCircle puts bearing b at distance d on (d sin b, -d cos b)
    // device units from the centre, with d scaled so that the map radius
    // lands on the plot radius.
    const double east = static_cast<double>(x) - frame.m_nCenterX;
    const double south =
        static_cast<double>(y) - frame.m_nCenterY - static_cast<double>(frame.m_nPrintOffset);
    const double miles = std::hypot(east, south) / frame.m_nPlotRadius * frame.m_dRadiusMiles;
    if (miles / kStatuteMilesPerDegree > kAntipodeDeg) return std::nullopt;
    const double bearingDeg = Degrees(std::atan2(east, -south));
    return DestinationOnSphere(LatLon{frame.m_dHomeLat, frame.m_dHomeLon}, bearingDeg, miles);
}

std::optional<LatLon> UnprojectPlate(const MapFrame& frame, int x, int y) {
    if (frame.m_nCenterX <= 0 || frame.m_nCenterY <= 0 || !(frame.m_dHalfSpan > 0)) {
        return std::nullopt;
    }
    const double centreX = frame.m_nCenterX;
    const double centreY = frame.m_nCenterY;
    const double lon = (x - centreX) / centreX * frame.m_dHalfSpan;
    const double lat = (centreY - y) / centreY * (frame.m_dHalfSpan / 2);
    if (std::fabs(lon) > 180 || std::fabs(lat) > 90) return std::nullopt;
    return LatLon{lat, lon};
}

std::optional<LatLon> UnprojectMap(const MapFrame& frame, MapType mapType, int x, int y) {
    return mapType == MapType::Plate ? UnprojectPlate(frame, x, y)
                                     : UnprojectGreatCircle(frame, x, y);
}
