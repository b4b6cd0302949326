#include "text/PathText.h"

#include <charconv>
#include <cmath>

#include "geo/MagneticDeclination.h"
#include "geo/Maidenhead.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "text/CoordinateText.h"

std::string Printed(int decimals, double value) {
    char text[512];  // room for any double in full
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string Bearing(double bearingDeg) {
    constexpr double kTenths = 10;
    const double rounded = std::round(bearingDeg * kTenths) / kTenths;
    return Printed(1, rounded >= 360 ? rounded - 360 : rounded);
}

namespace {

constexpr const char* kDegreeSign = "\u00b0";

std::string Way(double bearingDeg, double km, const PathTextStyle& style) {
    std::string way = Bearing(bearingDeg) + kDegreeSign;
    if (style.declinationDeg) {
        way += std::string(" (M ") + Bearing(MagneticBearing(bearingDeg, *style.declinationDeg)) +
               kDegreeSign + ")";
    }
    return way + " " + Printed(0, km) + " km";
}

}  // namespace

bool ShownAtHome(const HomePath& path) { return Printed(0, path.shortKm) == "0"; }

// A bearing to a place the label puts at home would be noise from the last
// metres: such a target reads as home itself does.
std::string PathLabel(const HomePath& path, const PathTextStyle& style) {
    return Way(ShownAtHome(path) ? 0 : path.shortBearingDeg, path.shortKm, style);
}

std::string PositionReadout(LatLon home, LatLon point, const PathTextStyle& style) {
    const HomePath path = PathFromHome(home, point);
    return FormatLatitude(point.latDeg) + " " + FormatLongitude(point.lonDeg) + " " +
           LocatorOf(point) + "\nShort path " + Way(path.shortBearingDeg, path.shortKm, style) +
           " (" + Printed(0, path.shortMiles()) + " mi)\nLong path " +
           Way(path.longBearingDeg, path.longKm, style) + " (" + Printed(0, path.longMiles()) +
           " mi)";
}

std::optional<std::string> ReadoutAt(const MapFrame& frame, MapType mapType, int x, int y,
                                     const PathTextStyle& style) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (!IsOnEarth(home)) return std::nullopt;
    const auto point = UnprojectMap(frame, mapType, x, y);
    if (!point) return std::nullopt;
    return PositionReadout(home, *point, style);
}

std::string TargetLine(LatLon target, const HomePath& path, const PathTextStyle& style) {
    std::string line = Printed(6, target.latDeg) + "\t" + Printed(6, target.lonDeg) + "\t" +
                       LocatorOf(target) + "\t" + Bearing(path.shortBearingDeg) + "\t" +
                       Bearing(path.longBearingDeg) + "\t" + Printed(1, path.shortKm) + "\t" +
                       Printed(1, path.longKm);
    if (!style.declinationDeg) return line;
    const double declinationDeg = *style.declinationDeg;
    return line + "\t" + Printed(2, declinationDeg) + "\t" +
           Bearing(MagneticBearing(path.shortBearingDeg, declinationDeg)) + "\t" +
           Bearing(MagneticBearing(path.longBearingDeg, declinationDeg));
}

std::string DeclinationText(double declinationDeg) {
    const std::string figure = Printed(2, std::fabs(declinationDeg));
    const char* side = figure == "0.00" ? "" : declinationDeg > 0 ? " E" : " W";
    return "Magnetic declination " + figure + kDegreeSign + side;
}
