#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/PointMapper.h"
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

// Counts the points `answer(i, x, y)` answers, checking each against the
// long road.
template <class Answer>
std::size_t CheckedAgainstLongRoad(const MapFrame& frame, const std::vector<LatLon>& points,
                                   Answer answer) {
    std::size_t answered = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [lat, lon] = points[i];
        int x = 0;
        int y = 0;
        if (!answer(i, x, y)) continue;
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

std::size_t CheckedAnswers(const MapFrame& frame, const std::vector<LatLon>& points) {
    const GreatCircleShortcut shortcut(frame);
    return CheckedAgainstLongRoad(frame, points, [&](std::size_t i, int& x, int& y) {
        return shortcut.Project(points[i].first, points[i].second, x, y);
    });
}

// Every kind of lanes this processor runs. The scalar form is always among
// them, so the road of a processor without vector units is tested too.
std::vector<ShortcutLanes> LanesHere() {
    std::vector<ShortcutLanes> lanes;
    for (ShortcutLanes kind : {ShortcutLanes::Scalar, ShortcutLanes::Avx2, ShortcutLanes::Avx512}) {
        if (GreatCircleShortcut::Runs(kind)) lanes.push_back(kind);
    }
    return lanes;
}

// The points as the batch forms take them: latitudes and longitudes apart.
struct Columns {
    std::vector<double> lats;
    std::vector<double> lons;
};

Columns ColumnsOf(const std::vector<LatLon>& points) {
    Columns columns;
    for (const auto& [lat, lon] : points) {
        columns.lats.push_back(lat);
        columns.lons.push_back(lon);
    }
    return columns;
}

// The batch form's answers on `lanes`, counted and checked like
// CheckedAnswers.
std::size_t CheckedBatchAnswers(const MapFrame& frame, ShortcutLanes lanes,
                                const std::vector<LatLon>& points) {
    const Columns columns = ColumnsOf(points);
    std::vector<int> xs(points.size());
    std::vector<int> ys(points.size());
    const auto answered = std::make_unique<bool[]>(points.size());
    GreatCircleShortcut(frame).ProjectMany(lanes, columns.lats.data(), columns.lons.data(),
                                           points.size(), xs.data(), ys.data(), answered.get());
    return CheckedAgainstLongRoad(frame, points, [&](std::size_t i, int& x, int& y) {
        x = xs[i];
        y = ys[i];
        return answered[i];
    });
}

const char* NameOf(ShortcutLanes lanes) {
    switch (lanes) {
        case ShortcutLanes::Scalar:
            return "scalar";
        case ShortcutLanes::Avx2:
            return "AVX2";
        case ShortcutLanes::Avx512:
            return "AVX-512";
    }
    return "?";
}

// Lanes past the end of a batch must not be written: every output array has
// this many guard entries beyond its count.
constexpr std::size_t kGuard = 8;
constexpr int kGuardValue = -424242;

// Expects MapMany of points [start, start + count) to give exactly what Map
// gives each of them, writing nothing beyond them.
void ExpectMapManyIsMap(const PointMapper& mapper, const Columns& columns, std::size_t start,
                        std::size_t count) {
    std::vector<int> xs(count + kGuard, kGuardValue);
    std::vector<int> ys(count + kGuard, kGuardValue);
    mapper.MapMany(columns.lons.data() + start, columns.lats.data() + start, count, xs.data(),
                   ys.data());
    for (std::size_t i = 0; i < count; ++i) {
        int x;
        int y;
        mapper.Map(columns.lons[start + i], columns.lats[start + i], x, y);
        EXPECT_EQ(xs[i], x) << "point " << columns.lats[start + i] << ", "
                            << columns.lons[start + i];
        EXPECT_EQ(ys[i], y) << "point " << columns.lats[start + i] << ", "
                            << columns.lons[start + i];
        if (xs[i] != x || ys[i] != y) break;
    }
    for (std::size_t i = count; i < count + kGuard; ++i) {
        EXPECT_EQ(xs[i], kGuardValue);
        EXPECT_EQ(ys[i], kGuardValue);
    }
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

// The same of the batch form, on every kind of lanes.
TEST_P(ShortcutFrames, BatchGivesTheLongRoadsDevicePoints) {
    const MapFrame frame = FrameOf(GetParam());
    const std::vector<LatLon> trial = TrialPoints(GetParam());
    static const std::vector<LatLon> coast = CoastPoints();
    ASSERT_FALSE(coast.empty());
    for (ShortcutLanes lanes : LanesHere()) {
        SCOPED_TRACE(NameOf(lanes));
        CheckedBatchAnswers(frame, lanes, trial);
        EXPECT_GT(CheckedBatchAnswers(frame, lanes, coast), coast.size() * 99 / 100);
    }
}

// MapMany gives every point Map's device point, on the great-circle map and
// on a plate (whose half-span follows the radius, as a zoomed plate's does).
TEST_P(ShortcutFrames, MapManyGivesMapsDevicePoints) {
    MapFrame frame = FrameOf(GetParam());
    frame.m_dHalfSpan = std::min(180.0, GetParam().radiusKm / 100);
    const Columns trial = ColumnsOf(TrialPoints(GetParam()));
    static const Columns coast = ColumnsOf(CoastPoints());
    ASSERT_FALSE(coast.lats.empty());
    for (MapType type : {MapType::GreatCircle, MapType::Plate}) {
        SCOPED_TRACE(type == MapType::Plate ? "plate" : "great circle");
        MapRequest request;
        request.mapType = type;
        const PointMapper mapper(request, frame);
        ExpectMapManyIsMap(mapper, trial, 0, trial.lats.size());
        ExpectMapManyIsMap(mapper, coast, 0, coast.lats.size());
    }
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

// The batch form declines the point in whichever lane it falls, and only
// there: its neighbours, a point the shortcut answers where the home allows,
// keep their answers.
TEST_P(ShortcutDeclines, BatchDeclinesItInEveryLane) {
    const DeclineCase& c = GetParam();
    const MapFrame frame = FrameOf(FrameCase{c.name, c.homeLat, c.homeLon, 20000, c.plotRadius, 0});
    const GreatCircleShortcut shortcut(frame);
    constexpr double kNeighbourLat = 10;
    constexpr double kNeighbourLon = 20;
    int neighbourX = 0;
    int neighbourY = 0;
    const bool neighbourAnswered =
        shortcut.Project(kNeighbourLat, kNeighbourLon, neighbourX, neighbourY);
    constexpr std::size_t kBlock = 8;
    for (ShortcutLanes lanes : LanesHere()) {
        SCOPED_TRACE(NameOf(lanes));
        for (std::size_t lane = 0; lane < kBlock; ++lane) {
            double lats[kBlock];
            double lons[kBlock];
            std::fill_n(lats, kBlock, kNeighbourLat);
            std::fill_n(lons, kBlock, kNeighbourLon);
            lats[lane] = c.pointLat;
            lons[lane] = c.pointLon;
            int xs[kBlock];
            int ys[kBlock];
            bool answered[kBlock];
            shortcut.ProjectMany(lanes, lats, lons, kBlock, xs, ys, answered);
            for (std::size_t i = 0; i < kBlock; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(answered[i], i != lane && neighbourAnswered);
                if (!answered[i]) continue;
                EXPECT_EQ(xs[i], neighbourX);
                EXPECT_EQ(ys[i], neighbourY);
            }
        }
    }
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

// Batches that end part-way through a block of lanes, starting at each lane
// position, over points the shortcut answers mixed with points it declines:
// every point gets its answer and nothing beyond the batch is written.
class BatchCounts : public testing::TestWithParam<std::size_t> {
protected:
    const FrameCase m_home{"Greenwich", 51.4778, -0.0015, 20000, 279, 0};
    const MapFrame m_frame = FrameOf(m_home);
    const Columns m_points = ColumnsOf({{10, 20},
                                        {51.4778, -0.0015},  // home itself
                                        {-33.87, 151.21},
                                        {91, 0},  // off the globe
                                        {40, -75},
                                        {NAN, 0},
                                        {-51.4778, 179.9985},  // the antipode
                                        {0.5, 0.25},
                                        {60, -0.0015},  // due north: x offset 0
                                        {-10, -100},
                                        {70, 120},
                                        {-80, 45},
                                        {5, 5},
                                        {33, -33},
                                        {-45, 90},
                                        {89.9, 0},
                                        {-89.9, 0},
                                        {1, 179},
                                        {12, 34},
                                        {-56, -78},
                                        {48, 2},
                                        {35, 139},
                                        {-23, -46},
                                        {64, -22},
                                        {19, 72}});
    static constexpr std::size_t kMaxStart = 7;
};

TEST_P(BatchCounts, MapManyGivesMapsDevicePoints) {
    const PointMapper mapper(MapRequest{}, m_frame);
    for (std::size_t start = 0; start <= kMaxStart; ++start) {
        SCOPED_TRACE(start);
        ExpectMapManyIsMap(mapper, m_points, start, GetParam());
    }
}

TEST_P(BatchCounts, ProjectManyAnswersEachPointAndNoMore) {
    const GreatCircleShortcut shortcut(m_frame);
    const std::size_t count = GetParam();
    for (ShortcutLanes lanes : LanesHere()) {
        SCOPED_TRACE(NameOf(lanes));
        for (std::size_t start = 0; start <= kMaxStart; ++start) {
            SCOPED_TRACE(start);
            std::vector<int> xs(count + kGuard, kGuardValue);
            std::vector<int> ys(count + kGuard, kGuardValue);
            const auto answered = std::make_unique<bool[]>(count + kGuard);
            std::fill_n(answered.get(), count + kGuard, true);
            shortcut.ProjectMany(lanes, m_points.lats.data() + start, m_points.lons.data() + start,
                                 count, xs.data(), ys.data(), answered.get());
            for (std::size_t i = 0; i < count; ++i) {
                int x;
                int y;
                const bool expected =
                    shortcut.Project(m_points.lats[start + i], m_points.lons[start + i], x, y);
                EXPECT_EQ(answered[i], expected) << "point " << start + i;
                if (expected && answered[i]) {
                    EXPECT_EQ(xs[i], x) << "point " << start + i;
                    EXPECT_EQ(ys[i], y) << "point " << start + i;
                }
            }
            for (std::size_t i = count; i < count + kGuard; ++i) {
                EXPECT_EQ(xs[i], kGuardValue);
                EXPECT_EQ(ys[i], kGuardValue);
                EXPECT_TRUE(answered[i]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, BatchCounts, testing::Values(0, 1, 3, 5, 17),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                             return "Of" + std::to_string(row.param);
                         });

}  // namespace
