#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
#include "vector/VectorReader.h"

namespace {

struct FrameCase {
    const char* name;
    double homeLat, homeLon;
    double radiusKm;
    int plotRadius;
    int printOffset;
};

MapFrame FrameOf(const FrameCase& c) {
    MapFrame frame;
    frame.m_dHomeLat = c.homeLat;
    frame.m_dHomeLon = c.homeLon;
    frame.m_dRadiusMiles = c.radiusKm / kKmPerStatuteMile;
    frame.m_nPlotRadius = c.plotRadius;
    frame.m_nCenterX = 911;
    frame.m_nCenterY = 733;
    frame.m_nPrintOffset = c.printOffset;
    return frame;
}

void LongRoad(const MapFrame& frame, double lat, double lon, int& x, int& y) {
    double bearing;
    double miles;
    GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, lat, lon, bearing, miles);
    frame.ProjectGreatCircle(bearing, miles, x, y);
}

using LatLon = std::pair<double, double>;

// Points where rounding is at its worst: whole degrees (exact quarter
// meridians from whole-degree homes), the equator and the poles, the home's
// meridian, points close to home and to its antipode, and random points.
std::vector<LatLon> TrialPoints(const FrameCase& c) {
    std::vector<LatLon> points;
    for (int lat = -90; lat <= 90; lat += 3) {
        for (int lon = -180; lon <= 180; lon += 3) points.emplace_back(lat, lon);
    }
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        points.emplace_back(std::asin(unit(random)) * 180 / kPi, 180 * unit(random));
        const double near = std::pow(10, -3 * std::fabs(unit(random)));
        points.emplace_back(c.homeLat + near * unit(random), c.homeLon + near * unit(random));
        points.emplace_back(-c.homeLat + near * unit(random),
                            c.homeLon + 180 + near * unit(random));
        points.emplace_back(90 * unit(random), c.homeLon + 90 + 1e-12 * unit(random));
        points.emplace_back(90 * unit(random), c.homeLon);
        points.emplace_back(1e-13 * unit(random), 180 * unit(random));
    }
    return points;
}

// The shipped coastline, or the file KARTOLA_CHECK_VEC names (say a
// full-resolution one, for a longer check by hand).
std::vector<LatLon> CoastPoints() {
    std::vector<LatLon> points;
    CVectorReader reader;
    const char* path = std::getenv("KARTOLA_CHECK_VEC");
    EXPECT_TRUE(reader.Open(path != nullptr ? path : KARTOLA_WORLD_VEC));
    std::int32_t number;
    char letter;
    std::int32_t count;
    while (reader.ReadHeader(number, letter, count)) {
        for (std::int32_t i = 0; i < count; ++i) {
            double lon;
            double lat;
            if (!reader.ReadPoint(lon, lat)) return points;
            points.emplace_back(lat, lon);
        }
    }
    return points;
}

// Counts the points the shortcut answers, checking each against the long road.
std::size_t CheckedAnswers(const MapFrame& frame, const std::vector<LatLon>& points) {
    const GreatCircleShortcut shortcut(frame);
    std::size_t answered = 0;
    for (const auto& [lat, lon] : points) {
        int x = 0;
        int y = 0;
        if (!shortcut.Project(lat, lon, x, y)) continue;
        ++answered;
        int expectedX;
        int expectedY;
        LongRoad(frame, lat, lon, expectedX, expectedY);
        EXPECT_EQ(x, expectedX) << "point " << lat << ", " << lon;
        EXPECT_EQ(y, expectedY) << "point " << lat << ", " << lon;
        if (x != expectedX || y != expectedY) break;
    }
    return answered;
}

class ShortcutFrames : public testing::TestWithParam<FrameCase> {};

// Wherever the shortcut answers, its device point is the long road's; and
// it answers for nearly all of a real coastline, or it is no shortcut.
TEST_P(ShortcutFrames, GivesTheLongRoadsDevicePoints) {
    const MapFrame frame = FrameOf(GetParam());
    CheckedAnswers(frame, TrialPoints(GetParam()));
    static const std::vector<LatLon> coast = CoastPoints();
    ASSERT_FALSE(coast.empty());
    EXPECT_GT(CheckedAnswers(frame, coast), coast.size() * 99 / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Homes, ShortcutFrames,
    testing::Values(FrameCase{"GreenwichWholeWorld", 51.4778, -0.0015, 20000, 279, 0},
                    FrameCase{"GreenwichPage", 51.4778, -0.0015, 20000, 2264, 264},
                    FrameCase{"SydneySmallRadius", -33.87, 151.21, 100, 880, 0},
                    FrameCase{"EquatorOnDateLine", 0, 180, 5000, 15000, 0},
                    FrameCase{"WholeDegreesAtQuarterMeridians", 40, -75, 20000, 880, 0},
                    FrameCase{"NearNorthPoleLimit", 88.9, 10, 20000, 880, 0},
                    FrameCase{"NearSouthPoleLimit", -88.9, -70, 100000, 880, 0},
                    FrameCase{"MirroredPlotRadius", 60, 30, 20000, -20, 0}),
    [](const testing::TestParamInfo<FrameCase>& row) { return std::string(row.param.name); });

struct DeclineCase {
    const char* name;
    double homeLat, homeLon;
    int plotRadius;
    double pointLat, pointLon;
};

class ShortcutDeclines : public testing::TestWithParam<DeclineCase> {};

TEST_P(ShortcutDeclines, LeavesThePointToTheLongRoad) {
    const DeclineCase& c = GetParam();
    const MapFrame frame = FrameOf(FrameCase{c.name, c.homeLat, c.homeLon, 20000, c.plotRadius, 0});
    int x = -1;
    int y = -1;
    EXPECT_FALSE(GreatCircleShortcut(frame).Project(c.pointLat, c.pointLon, x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutDeclines,
    testing::Values(DeclineCase{"HomeItself", 40, -75, 880, 40, -75},
                    DeclineCase{"FiftyKmFromHome", 40, -75, 880, 40.3, -75.3},
                    DeclineCase{"NearTheAntipode", 40, -75, 880, -40.2, 105.1},
                    DeclineCase{"HomeNearAPole", 89.5, 0, 880, 10, 20},
                    DeclineCase{"OffTheGlobe", 40, -75, 880, 91, 0},
                    DeclineCase{"NotANumber", 40, -75, 880, NAN, 0},
                    DeclineCase{"LongitudeBeyondOneWrap", 40, -75, 880, 10, 600},
                    DeclineCase{"OffsetOnAnInteger", 40, -75, 880, 60,
                                -75},  // due north: x offset 0
                    DeclineCase{"NoPlotRadius", 40, -75, 0, 10, 20}),
    [](const testing::TestParamInfo<DeclineCase>& row) { return std::string(row.param.name); });

}  // namespace
