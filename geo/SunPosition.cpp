/*
 * Computes the point under the Sun from an instant, and from that point the Sun's elevation and
 * azimuth at a place and the times at which it passes given elevations. Every query starts from
 * the same solar coordinates, turned into a subsolar latitude and longitude; the rest is spherical
 * trigonometry between that point and the place. The event times have no closed formula here: the
 * elevation is sampled forward in time and a change of sign is narrowed down. Nothing is cached,
 * so each sample works out the Sun's position afresh.
 */
#include "geo/SunPosition.h"

#include <cmath>

#include "geo/GreatCircle.h"

namespace {

// 2000-01-01T12:00:00Z, the epoch J2000.0 read as UTC.
constexpr double kJ2000UtcSeconds = 946728000;
constexpr double kSecondsPerDay = 86400;
constexpr double kDaysPerCentury = 36525;
constexpr double kSampleSeconds = 300;
constexpr double kCrossingToleranceSeconds = 0.1;

double Degrees(double radians) { return radians * 180 / kPi; }

// Into [-180, 180).
double WrapLongitude(double degrees) {
    // The fmod keeps the sign of its argument, hence the extra turn for negatives: 190 gives 10,
    // then -170; -190 gives -10, 350, then 170. Exactly 180 becomes -180.
    const double wrapped = std::fmod(degrees + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

// The Sun's apparent right ascension and declination, and the apparent
// sidereal time at Greenwich, all in degrees.
struct SolarCoordinates {
    double rightAscensionDeg;
    double declinationDeg;
    double siderealDeg;
};

// The angles grow by many turns away from the epoch and are not reduced here: sines and cosines do
// not mind, and the sidereal time is wrapped only in the final longitude.
SolarCoordinates SolarCoordinatesAt(double utcSeconds) {
    const double days = (utcSeconds - kJ2000UtcSeconds) / kSecondsPerDay;
    const double t = days / kDaysPerCentury;
    const double meanLongitude = 280.46646 + t * (36000.76983 + t * 0.0003032);
    const double meanAnomaly = Radians(357.52911 + t * (35999.05029 - t * 0.0001537));
    const double centre = std::sin(meanAnomaly) * (1.914602 - t * (0.004817 + t * 0.000014)) +
                          std::sin(2 * meanAnomaly) * (0.019993 - t * 0.000101) +
                          std::sin(3 * meanAnomaly) * 0.000289;
    const double node = Radians(125.04 - 1934.136 * t);
    // Nutation in longitude, its main term, and the aberration of light.
    const double nutationDeg = -0.00478 * std::sin(node);
    const double longitude = Radians(meanLongitude + centre - 0.00569 + nutationDeg);
    // Degrees, minutes and seconds of arc nested by sixtieths: at t = 0, 23 + (26 + 21.448 / 60) /
    // 60 = 23.43929 degrees.
    const double meanObliquity =
        23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double obliquity = Radians(meanObliquity + 0.00256 * std::cos(node));

    SolarCoordinates sun;
    // The two-argument arctangent keeps the right ascension in the quadrant of the longitude,
    // which a plain quotient would lose.
    sun.rightAscensionDeg =
        Degrees(std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude)));
    sun.declinationDeg = Degrees(std::asin(std::sin(obliquity) * std::sin(longitude)));
    const double meanSidereal =
        280.46061837 + 360.98564736629 * days + t * t * (0.000387933 - t / 38710000);
    sun.siderealDeg = meanSidereal + nutationDeg * std::cos(obliquity);
    return sun;
}

}  // namespace

LatLon SubsolarPoint(double utcSeconds) {
    const SolarCoordinates sun = SolarCoordinatesAt(utcSeconds);
    // Right ascension less Greenwich sidereal time is the longitude, east positive, where the Sun
    // is on the meridian; its declination is the latitude there.
    return {sun.declinationDeg, WrapLongitude(sun.rightAscensionDeg - sun.siderealDeg)};
}

double SunElevationDeg(LatLon place, LatLon subsolar) {
    const double lat = Radians(place.latDeg);
    const double sunLat = Radians(subsolar.latDeg);
    const double hourAngle = Radians(place.lonDeg - subsolar.lonDeg);
    const double sine =
        std::sin(lat) * std::sin(sunLat) + std::cos(lat) * std::cos(sunLat) * std::cos(hourAngle);
    // Rounding can carry the sine just past 1 when the Sun is at the zenith, or past -1 at the
    // nadir, and asin would then return NaN.
    return Degrees(std::asin(std::fmax(-1.0, std::fmin(1.0, sine))));
}

SunInSky SunSeenFrom(LatLon place, double utcSeconds) {
    const LatLon subsolar = SubsolarPoint(utcSeconds);
    const double lat = Radians(place.latDeg);
    const double sunLat = Radians(subsolar.latDeg);
    // Positive when the place lies east of the subsolar point: the Sun is then in the west, so the
    // `east` component below is negative.
    const double hourAngle = Radians(place.lonDeg - subsolar.lonDeg);
    // The Sun's direction in the place's east, north and up.
    const double east = -std::cos(sunLat) * std::sin(hourAngle);
    const double north =
        std::sin(sunLat) * std::cos(lat) - std::cos(sunLat) * std::sin(lat) * std::cos(hourAngle);
    double azimuth = Degrees(std::atan2(east, north));
    if (azimuth < 0) azimuth += 360;
    // A tiny negative azimuth plus 360 can round to 360 itself, which lies outside [0, 360).
    if (azimuth >= 360) azimuth = 0;
    return {SunElevationDeg(place, subsolar), azimuth};
}

std::optional<double> NextSunCrossing(LatLon place, double fromSeconds, double elevationDeg,
                                      bool rising, double withinSeconds) {
    const auto above = [&](double seconds) {
        // Not a yes or no but the signed height over the wanted elevation in degrees, zero at the
        // crossing.
        return SunElevationDeg(place, SubsolarPoint(seconds)) - elevationDeg;
    };
    const double endSeconds = fromSeconds + withinSeconds;
    double before = fromSeconds;
    double valueBefore = above(before);
    while (before < endSeconds) {
        // The last step is cut short at the end of the span, so no crossing later than that is
        // found.
        const double after = std::fmin(before + kSampleSeconds, endSeconds);
        const double valueAfter = above(after);
        // Zero counts on the earlier side only: a sample exactly on the elevation is no crossing
        // for the step that ends there but may be one for the step that begins there, so it is not
        // found twice.
        const bool crosses =
            rising ? (valueBefore <= 0 && valueAfter > 0) : (valueBefore >= 0 && valueAfter < 0);
        if (crosses) {
            // Keeps the elevation's value below the crossing on `low`.
            double low = before;
            double high = after;
            // A full step of 300 seconds takes 12 halvings to reach 0.07. `high` stays on the far
            // side, so the result lies at or just after the crossing.
            while (high - low > kCrossingToleranceSeconds) {
                const double middle = (low + high) / 2;
                const bool pastCrossing = rising ? above(middle) > 0 : above(middle) < 0;
                (pastCrossing ? high : low) = middle;
            }
            // Strictly after the start, even when the Sun stood on the
            // elevation at that very instant.
            if (high > fromSeconds) return high;
        }
        before = after;
        valueBefore = valueAfter;
    }
    return std::nullopt;
}

SunEvents SunEventsAfter(LatLon place, double fromSeconds) {
    constexpr double kDaySeconds = 86400;
    constexpr double kElevations[] = {kSunriseElevationDeg, kCivilTwilightDeg, kNauticalTwilightDeg,
                                      kAstronomicalTwilightDeg};
    SunEvents events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Fixes the order of the array: pairs share an elevation, the even index rising and the
        // odd one setting. Index 3 is civil twilight, setting: civil dusk.
        events[i] =
            NextSunCrossing(place, fromSeconds, kElevations[i / 2], i % 2 == 0, kDaySeconds);
    }
    return events;
}
