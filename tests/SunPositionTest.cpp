/*
 * Compares the Sun's computed position and its rising and setting times with tabulated reference
 * values and with plain geometry. SubsolarPoint gives the place where the Sun is overhead at a
 * moment, SunSeenFrom gives elevation and azimuth at a place, and NextSunCrossing searches forward
 * in time for the Sun passing a given elevation. Times are Unix seconds in UTC and angles are
 * degrees, with south and west negative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "geo/SunPosition.h"

namespace {

// The reference values are pyephem 4.1's (Debian python3-ephem), printed by
// tests/sun_reference.py: the apparent geocentric place of the Sun and the
// apparent sidereal time, and sun times for an observer without refraction.
struct SubsolarCase {
    double utcSeconds;
    double latDeg;
    double lonDeg;
};

constexpr SubsolarCase kSubsolarCases[] = {
    {631152000, -23.04225, -179.17754},   // 1990/01/01 00:00:00
    {732639600, 0.00535, -43.14177},      // 1993/03/20 15:00:00
    {835345800, 23.43676, 52.94596},      // 1996/06/21 08:30:00
    {934369380, 15.32775, 15.56331},      // 1999/08/11 11:03:00
    {1032756900, -0.00004, 104.37941},    // 2002/09/23 04:55:00
    {1135276500, -23.43692, -99.05276},   // 2005/12/22 18:35:00
    {1204329599, -7.52472, -176.90355},   // 2008/02/29 23:59:59
    {1304575200, 16.16383, 89.18810},     // 2011/05/05 06:00:00
    {1404475200, 22.85237, 1.10495},      // 2014/07/04 12:00:00
    {1509484530, -14.37976, -142.97284},  // 2017/10/31 21:15:30
    {1584676200, 0.00012, 124.35916},     // 2020/03/20 03:50:00
    {1797854400, -23.43690, -0.48368},    // 2026/12/21 12:00:00
    {1939766400, 23.43252, -179.57834},   // 2031/06/21 00:00:00
    {2147483647, -20.32785, 134.11799},   // 2038/01/19 03:14:07
    {2388560949, 5.09126, 42.02179},      // 2045/09/09 09:09:09
    {2614936260, -17.67241, 8.26852},     // 2052/11/11 11:11:00
    {2848062000, 5.01530, -64.11029},     // 2060/04/01 16:20:00
    {3204225900, 21.36976, -159.70565},   // 2071/07/15 22:45:00
    {3568759322, -16.79349, 152.87184},   // 2083/02/02 02:02:02
    {3818444400, -22.98963, -164.17916},  // 2090/12/31 23:00:00
};

// The shorter way round the circle, so that values on either side of the 180 degree meridian count
// as close: 179.995 and -179.995 differ by 359.99, which gives 0.01.
double LongitudeGapDeg(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360);
    return std::fmin(gap, 360 - gap);
}

TEST(SunPositionTest, SubsolarPointMatchesPyephemFrom1990To2090) {
    for (const SubsolarCase& c : kSubsolarCases) {
        const LatLon subsolar = SubsolarPoint(c.utcSeconds);
        SCOPED_TRACE(std::to_string(c.utcSeconds));
        EXPECT_NEAR(subsolar.latDeg, c.latDeg, 0.01);
        EXPECT_LT(LongitudeGapDeg(subsolar.lonDeg, c.lonDeg), 0.02);
        // The gap above is blind to whole turns, so the half-open range is checked on its own; 180
        // itself has to come out as -180.
        EXPECT_GE(subsolar.lonDeg, -180);
        EXPECT_LT(subsolar.lonDeg, 180);
    }
}

// The expected angles are built from the computed subsolar point rather than from reference
// values, which is why the tolerance can be as tight as 1e-6.
TEST(SunPositionTest, ElevationAndAzimuthAroundTheSubsolarPoint) {
    const double noon = 1797854400;  // 2026-12-21T12:00Z
    const LatLon sun = SubsolarPoint(noon);
    struct Case {
        LatLon place;
        double elevationDeg;
        double azimuthDeg;  // negative: none to speak of
    };
    // The elevation is 90 minus the angular distance from the subsolar point, so 40 degrees away
    // gives 50. With the Sun near latitude -23.44, the setting row expects azimuth 246.56 and the
    // rising row 113.44. The last row is the antipode, where the Sun is straight below and no
    // direction is defined.
    const Case cases[] = {
        // On the Sun's meridian north of it the Sun stands due south, and
        // south of it due north.
        {{sun.latDeg + 40, sun.lonDeg}, 50, 180},
        {{sun.latDeg - 30, sun.lonDeg}, 60, 0},
        // A quarter round the equator: on the horizon, as far south of west
        // (setting) or east (rising) as the Sun is south of the equator.
        {{0, sun.lonDeg + 90}, 0, 270 + sun.latDeg},
        {{0, sun.lonDeg - 90}, 0, 90 - sun.latDeg},
        {{-sun.latDeg, sun.lonDeg + 180}, -90, -1},
    };
    for (const Case& c : cases) {
        const SunInSky sky = SunSeenFrom(c.place, noon);
        SCOPED_TRACE(std::to_string(c.place.latDeg) + " " + std::to_string(c.place.lonDeg));
        EXPECT_NEAR(sky.elevationDeg, c.elevationDeg, 1e-6);
        if (c.azimuthDeg >= 0) {
            EXPECT_NEAR(sky.azimuthDeg, c.azimuthDeg, 1e-6);
        }
        // The range holds for the antipode too, although its azimuth is not compared with a value.
        EXPECT_GE(sky.azimuthDeg, 0);
        EXPECT_LT(sky.azimuthDeg, 360);
    }
}

// Marks an event that does not occur within the day searched; the real entries are large positive
// times, so -1 cannot be mistaken for one.
constexpr double kNone = -1;

struct SunTimesCase {
    const char* name;
    LatLon place;
    double startSeconds;
    // Sunrise, sunset, civil, nautical and astronomical dawn and dusk.
    double events[8];
};

// Each entry is the first such event after the row's own start, so the entries need not run in
// order of time. Quito starts between civil and nautical dusk: nautical dusk follows after 464
// seconds, but the next civil dusk only after 85304. In the Tromso winter row the Sun does not
// rise, yet the twilights still come.
const SunTimesCase kSunTimesCases[] = {
    {"Greenwich",
     {51.4769, 0.0},
     1797811200,
     {1797840185, 1797868382, 1797837767, 1797870800, 1797835177, 1797873391, 1797832729,
      1797875838}},
    {"Boston",
     {42.36, -71.06},
     1774008000,
     {1774089942, 1774047392, 1774088262, 1774049075, 1774086292, 1774051048, 1774084279,
      1774053062}},
    {"Quito",
     {-0.22, -78.51},
     1782000000,
     {1782040357, 1782083952, 1782039004, 1782085304, 1782037431, 1782000464, 1782035851,
      1782002044}},
    {"Sydney",
     {-33.87, 151.21},
     1797461400,
     {1797532762, 1797498190, 1797531014, 1797499938, 1797528863, 1797502090, 1797526507,
      1797504446}},
    {"Tokyo",
     {35.68, 139.77},
     1821679200,
     {1821731389, 1821688642, 1821729860, 1821690169, 1821728075, 1821691952, 1821726269,
      1821693757}},
    {"Cape Town",
     {-33.92, 18.42},
     1782864000,
     {1782885139, 1782920891, 1782883480, 1782922550, 1782881610, 1782924420, 1782879784,
      1782926246}},
    {"Honolulu",
     {21.31, -157.86},
     1768069800,
     {1768151479, 1768104431, 1768150043, 1768105868, 1768148398, 1768107514, 1768146774,
      1768109140}},
    {"Reykjavik",
     {64.15, -21.94},
     1781092800,
     {1781146931, 1781135535, kNone, kNone, kNone, kNone, kNone, kNone}},
    {"Tromso winter",
     {69.65, 18.96},
     1797832800,
     {kNone, kNone, 1797841875, 1797857588, 1797835602, 1797863861, 1797917329, 1797868564}},
    {"Tromso summer",
     {69.65, 18.96},
     1782021600,
     {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
};

TEST(SunPositionTest, SunTimesMatchPyephemWithinAMinuteAtTenPlaces) {
    constexpr double kElevations[] = {kSunriseElevationDeg, kCivilTwilightDeg, kNauticalTwilightDeg,
                                      kAstronomicalTwilightDeg};
    constexpr double kDay = 86400;
    for (const SunTimesCase& c : kSunTimesCases) {
        for (int i = 0; i < 8; ++i) {
            // Events come in pairs, rising before setting, one pair for each elevation: i = 5
            // gives kElevations[2] and a setting Sun, which is nautical dusk.
            const bool rising = i % 2 == 0;
            const std::optional<double> event =
                NextSunCrossing(c.place, c.startSeconds, kElevations[i / 2], rising, kDay);
            SCOPED_TRACE(std::string(c.name) + " event " + std::to_string(i));
            // For an event that does not come, the search must return an empty optional, and the
            // loop moves on before anything dereferences it.
            if (c.events[i] == kNone) {
                EXPECT_FALSE(event.has_value());
                continue;
            }
            ASSERT_TRUE(event.has_value());
            EXPECT_NEAR(*event, c.events[i], 60);
            EXPECT_GT(*event, c.startSeconds);
        }
    }
}

// Starts a search exactly at a crossing already found. If that crossing were returned again, the
// difference would be about 0 instead of a day, and the last check would fail.
TEST(SunPositionTest, ACrossingAtTheStartIsNotTheNextOne) {
    const LatLon greenwich{51.4769, 0};
    const double start = 1797811200;
    // Place and start repeat the Greenwich row, whose sunrise lies 28985 seconds after the start,
    // well within the one-day span.
    const double sunrise = *NextSunCrossing(greenwich, start, kSunriseElevationDeg, true, 86400);
    // A day after the solstice the Sun rises some seconds later.
    const std::optional<double> next =
        NextSunCrossing(greenwich, sunrise, kSunriseElevationDeg, true, 2 * 86400);
    ASSERT_TRUE(next.has_value());
    EXPECT_NEAR(*next - sunrise, 86400, 120);
}

}  // namespace
