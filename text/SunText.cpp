/*
 * Builds tab-separated lines from values already computed, testing the rounded subsolar point and
 * elevation first so that neither is written as minus zero.
 */
#include "text/SunText.h"

#include <cmath>

#include "geo/Maidenhead.h"
#include "text/InstantText.h"
#include "text/PathText.h"

namespace {

// Three decimals in [-180, 180): 179.9996 is written as -180.000.
std::string SubsolarLongitude(double lonDeg) {
    constexpr double kThousandths = 1000;
    double rounded = std::round(lonDeg * kThousandths) / kThousandths;
    if (rounded >= 180) rounded -= 360;
    // A small west longitude such as -0.0004 rounds to -0.0, which equals 0 and is replaced so
    // that no minus sign is printed.
    return Printed(3, rounded == 0 ? 0.0 : rounded);
}

// No "-0.00" for a value that rounds to 0.
std::string Unsigned0(int decimals, double value) {
    const double scale = std::pow(10.0, decimals);
    return Printed(decimals, std::round(value * scale) == 0 ? 0.0 : value);
}

}  // namespace

std::string SubsolarLine(LatLon subsolar) {
    return "subsolar\t" + Unsigned0(3, subsolar.latDeg) + "\t" + SubsolarLongitude(subsolar.lonDeg);
}

std::string SunLine(LatLon place, const SunInSky& sky, const SunEvents& events) {
    std::string line = Printed(6, place.latDeg) + "\t" + Printed(6, place.lonDeg) + "\t" +
                       LocatorOf(place) + "\t" + Unsigned0(2, sky.elevationDeg) + "\t" +
                       Bearing(sky.azimuthDeg);
    // An absent event still takes its column, so later events keep their places.
    for (const std::optional<double>& event : events)
        line += "\t" + (event ? InstantMinuteText(*event) : std::string("-"));
    return line;
}
