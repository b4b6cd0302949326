/*
 * Composes the texts about a place seen from home out of small pieces. Bearings and distances are
 * written through Printed, and distances stay in km until they are divided into the chosen unit
 * for writing. PathLabel and the readout share Way, so they agree in form. ReadoutAt first turns a
 * device point into a place and then hands it to PositionReadout, while TargetLine writes bare
 * columns without degree signs or unit names.
 */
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
    // std::to_chars writes no terminating null, so the string is built up to the pointer it
    // returns.
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string Bearing(double bearingDeg) {
    constexpr double kTenths = 10;
    // The comparison with 360 needs the rounded value: 359.96 is itself below 360 but would print
    // as 360.0.
    const double rounded = std::round(bearingDeg * kTenths) / kTenths;
    return Printed(1, rounded >= 360 ? rounded - 360 : rounded);
}

namespace {

constexpr const char* kDegreeSign = "\u00b0";

std::string Distance(int decimals, double km, DistanceUnit unit) {
    return Printed(decimals, km / KmPerUnit(unit));
}

// A bearing, the magnetic one beside it when there is a declination.
std::string Bearings(double bearingDeg, const PathTextStyle& style) {
    std::string bearings = Bearing(bearingDeg) + kDegreeSign;
    if (style.declinationDeg) {
        // The magnetic bearing is derived from the full bearing, not the printed one, so the first
        // rounding does not enter it.
        bearings += std::string(" (M ") +
                    Bearing(MagneticBearing(bearingDeg, *style.declinationDeg)) + kDegreeSign + ")";
    }
    return bearings;
}

std::string Way(double bearingDeg, double km, const PathTextStyle& style) {
    return Bearings(bearingDeg, style) + " " + Distance(0, km, style.unit) + " " +
           std::string(UnitName(style.unit));
}

// The way in the unit, and the same distance in the other unit the reader
// may want: miles beside km, km beside miles of either kind.
std::string ReadoutWay(double bearingDeg, double km, const PathTextStyle& style) {
    const DistanceUnit other =
        style.unit == DistanceUnit::Km ? DistanceUnit::Mile : DistanceUnit::Km;
    return Way(bearingDeg, km, style) + " (" + Distance(0, km, other) + " " +
           std::string(UnitName(other)) + ")";
}

}  // namespace

// Asking the printed figure applies Printed's own rounding instead of a separate threshold: 0.4 km
// gives "0" and counts as home. The test is in km whatever unit the label uses.
bool ShownAtHome(const HomePath& path) { return Printed(0, path.shortKm) == "0"; }

// A bearing to a place the label puts at home would be noise from the last
// metres: such a target reads as home itself does.
std::string PathLabel(const HomePath& path, const PathTextStyle& style) {
    return Way(ShownAtHome(path) ? 0 : path.shortBearingDeg, path.shortKm, style);
}

std::string PositionReadout(LatLon home, LatLon point, const PathTextStyle& style) {
    const HomePath path = PathFromHome(home, point);
    return FormatLatitude(point.latDeg) + " " + FormatLongitude(point.lonDeg) + " " +
           LocatorOf(point) + "\nShort path " +
           ReadoutWay(path.shortBearingDeg, path.shortKm, style) + "\nLong path " +
           ReadoutWay(path.longBearingDeg, path.longKm, style);
}

std::optional<std::string> ReadoutAt(const MapFrame& frame, MapType mapType, int x, int y,
                                     const PathTextStyle& style) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (!IsOnEarth(home)) return std::nullopt;
    const auto point = UnprojectMap(frame, mapType, x, y);
    if (!point) return std::nullopt;
    // A copy takes the rings' unit and keeps the caller's declination.
    PathTextStyle inRingUnit = style;
    inRingUnit.unit = frame.m_rings.unit;
    return PositionReadout(home, *point, inRingUnit);
}

std::string TargetLine(LatLon target, const HomePath& path, const PathTextStyle& style) {
    std::string line = Printed(6, target.latDeg) + "\t" + Printed(6, target.lonDeg) + "\t" +
                       LocatorOf(target) + "\t" + Bearing(path.shortBearingDeg) + "\t" +
                       Bearing(path.longBearingDeg) + "\t" + Distance(1, path.shortKm, style.unit) +
                       "\t" + Distance(1, path.longKm, style.unit);
    // The magnetic columns come last, so the first seven keep their places with or without a
    // declination.
    if (!style.declinationDeg) return line;
    const double declinationDeg = *style.declinationDeg;
    return line + "\t" + Printed(2, declinationDeg) + "\t" +
           Bearing(MagneticBearing(path.shortBearingDeg, declinationDeg)) + "\t" +
           Bearing(MagneticBearing(path.longBearingDeg, declinationDeg));
}

std::string DeclinationText(double declinationDeg) {
    const std::string figure = Printed(2, std::fabs(declinationDeg));
    // The side is chosen by the printed figure, so 0.004 and -0.004 both read 0.00 with neither E
    // nor W.
    const char* side = figure == "0.00" ? "" : declinationDeg > 0 ? " E" : " W";
    return "Magnetic declination " + figure + kDegreeSign + side;
}
