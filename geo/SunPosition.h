#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "geo/LatLon.h"

// Where the Sun stands for a UTC instant, in numbers only.
//
// Instants are POSIX seconds: seconds since 1970-01-01T00:00:00Z with no
// leap seconds counted, as the system clock gives them.
//
// The Sun's place comes from the NOAA solar-calculator equations, the
// low-precision solar coordinates of Meeus (Astronomical Algorithms, 2nd
// ed., ch. 25) with his mean sidereal time (eq. 12.4) and the equation of
// the equinoxes from the main nutation term. Neglected: the difference
// between UTC and terrestrial time (Delta T, about a minute: 0.001 degree
// of the Sun's longitude), UT1-UTC (under a second: at most 0.004 degree of
// the subsolar longitude), the smaller nutation terms and the Sun's
// parallax (0.002 degree). Against pyephem at twenty instants from 1990 to
// 2090 the subsolar point is within 0.01 degree in latitude and 0.02 in
// longitude (SunPositionTest).
//
// Places are on the map's sphere: a latitude is taken as the direction of
// the zenith, as on the map, so elevations and azimuths are those a level
// instrument would give there (the figure of the earth moves the Sun by no
// more than its parallax).

// The point where the Sun's centre stands at the zenith: latitude in
// [-23.5, 23.5], longitude in [-180, 180).
LatLon SubsolarPoint(double utcSeconds);

// The Sun's centre seen from a place: geometric elevation above the
// horizon (no refraction) and true azimuth clockwise from north, [0, 360).
struct SunInSky {
    double elevationDeg = 0;
    double azimuthDeg = 0;
};
SunInSky SunSeenFrom(LatLon place, double utcSeconds);

// The elevation of the Sun's centre at a place whose zenith is `place`,
// when the Sun stands over `subsolar`: 90 degrees less their angular
// distance.
double SunElevationDeg(LatLon place, LatLon subsolar);

// Elevations of the Sun's centre that name the day's events.
constexpr double kSunriseElevationDeg = -0.833;  // upper limb on the refracted horizon
constexpr double kCivilTwilightDeg = -6;
constexpr double kNauticalTwilightDeg = -12;
constexpr double kAstronomicalTwilightDeg = -18;

// The first instant strictly after `fromSeconds`, and no later than
// `withinSeconds` after it, at which the Sun's centre crosses
// `elevationDeg` rising (`rising`) or setting at `place`; none when it does
// not.
//
// The elevation is sampled every five minutes, and a crossing found
// between two samples is closed in on by bisection to a tenth of a second.
// The Sun's elevation turns at most once in five minutes at any place, so a
// crossing is missed only where the Sun touches the elevation and leaves it
// again within five minutes: a grazing event, which a rounded time could
// not tell apart from none.
std::optional<double> NextSunCrossing(LatLon place, double fromSeconds, double elevationDeg,
                                      bool rising, double withinSeconds);

// The next sunrise, sunset, civil dawn, civil dusk, nautical dawn, nautical
// dusk, astronomical dawn and astronomical dusk at `place` strictly after
// `fromSeconds` and within a day of it, each none when it does not come.
using SunEvents = std::array<std::optional<double>, 8>;
SunEvents SunEventsAfter(LatLon place, double fromSeconds);
