#include "text/PathText.h"

#include <cmath>
#include <cstdio>

#include "geo/Maidenhead.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "text/CoordinateText.h"

namespace {

constexpr const char* kDegreeSign = "\u00b0";

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One decimal, with 359.96 written as 0.0 rather than 360.0.
std::string Bearing(double bearingDeg) {
    constexpr double kTenths = 10;
    const double rounded = std::round(bearingDeg * kTenths) / kTenths;
    return Printed("%.1f", rounded >= 360 ? rounded - 360 : rounded);
}

std::string Way(double bearingDeg, double km) {
    return Bearing(bearingDeg) + kDegreeSign + " " + Printed("%.0f", km) + " km";
}

}  // namespace

std::string PathLabel(const HomePath& path) { return Way(path.shortBearingDeg, path.shortKm); }

std::string PositionReadout(LatLon home, LatLon point) {
    const HomePath path = PathFromHome(home, point);
    return FormatLatitude(point.latDeg) + " " + FormatLongitude(point.lonDeg) + " " +
           LocatorOf(point) + "\nShort path " + Way(path.shortBearingDeg, path.shortKm) + " (" +
           Printed("%.0f", path.shortMiles()) + " mi)\nLong path " +
           Way(path.longBearingDeg, path.longKm) + " (" + Printed("%.0f", path.longMiles()) +
           " mi)";
}

std::optional<std::string> ReadoutAt(const MapFrame& frame, MapType mapType, int x, int y) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (!IsOnEarth(home)) return std::nullopt;
    const auto point = UnprojectMap(frame, mapType, x, y);
    if (!point) return std::nullopt;
    return PositionReadout(home, *point);
}

std::string TargetLine(LatLon target, const HomePath& path) {
    return Printed("%.6f", target.latDeg) + "\t" + Printed("%.6f", target.lonDeg) + "\t" +
           LocatorOf(target) + "\t" + Bearing(path.shortBearingDeg) + "\t" +
           Bearing(path.longBearingDeg) + "\t" + Printed("%.1f", path.shortKm) + "\t" +
           Printed("%.1f", path.longKm);
}
