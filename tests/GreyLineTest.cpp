#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "geo/SunPosition.h"
#include "render/GreyLineOverlay.h"
#include "render/MapPass.h"
#include "render/PassTools.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

const std::string kData = KARTOLA_TEST_DATA;
constexpr double kSolstice = 1797854400;  // 2026-12-21T12:00Z
constexpr double kEquinox = 1774008000;   // 2026-03-20T12:00Z
constexpr double kJune = 1782000000;      // 2026-06-21T00:00Z

MapFrame FrameFor(const MapRequest& request, int side) {
    MapFrame frame;
    frame.SetupMapFrame(request, false, side, side, side, side);
    frame.ReserveLabelMargin(7);
    return frame;
}

MapRequest RequestFor(MapType type, LatLon home, double radiusKm) {
    MapRequest request;
    request.mapType = type;
    request.homeLatDeg = home.latDeg;
    request.homeLonDeg = home.lonDeg;
    request.radiusKm = radiusKm;
    return request;
}

// Even-odd: inside an odd number of rings.
bool InsideRings(const std::vector<std::vector<win::POINT>>& rings, double x, double y) {
    bool inside = false;
    for (const std::vector<win::POINT>& ring : rings) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
    }
    return inside;
}

// A map of the test: the type, home, radius and instant, and the Sun over it.
struct MapCase {
    const char* name;
    MapType type;
    double radiusKm;
    double utcSeconds;
    // Home given from the subsolar point: 0 for a home of its own, +1 within
    // 0.1 degree of the subsolar point (the bands' caps round home's
    // antipode, at the rim), -1 within 0.1 degree of the antisolar point
    // (the caps round home).
    int nearSun;
    LatLon home;
};

LatLon HomeOf(const MapCase& c) {
    const LatLon sun = SubsolarPoint(c.utcSeconds);
    if (c.nearSun > 0) return {sun.latDeg + 0.06, sun.lonDeg - 0.07};
    if (c.nearSun < 0) return {-sun.latDeg - 0.05, std::remainder(sun.lonDeg + 180.08, 360.0)};
    return c.home;
}

const MapCase kMapCases[] = {
    {"london_world", MapType::GreatCircle, 20000, kSolstice, 0, {51.5, -0.1}},
    {"london_5000km", MapType::GreatCircle, 5000, kEquinox, 0, {51.5, -0.1}},
    {"pole_home", MapType::GreatCircle, 20000, kJune, 0, {90, 0}},
    {"near_subsolar", MapType::GreatCircle, 20000, kSolstice, 1, {}},
    {"near_antisolar", MapType::GreatCircle, 20000, kEquinox, -1, {}},
    {"near_subsolar_12000km", MapType::GreatCircle, 12000, kJune, 1, {}},
    {"plate_solstice", MapType::Plate, 20000, kSolstice, 0, {51.5, -0.1}},
    {"plate_equinox", MapType::Plate, 20000, kEquinox, 0, {0, 0}},
    {"plate_june", MapType::Plate, 20000, kJune, 1, {}},
    {"plate_zoomed", MapType::Plate, 3000, kJune, 0, {0, 0}},
};

class GreyLineMaps : public testing::TestWithParam<MapCase> {};

// Each vertex of an edge lies where the Sun's centre stands at the band's
// elevation.
TEST_P(GreyLineMaps, EveryEdgeVertexIsAtItsElevation) {
    const MapCase& c = GetParam();
    const MapRequest request = RequestFor(c.type, HomeOf(c), c.radiusKm);
    const MapFrame frame = FrameFor(request, 800);
    const LatLon sun = SubsolarPoint(c.utcSeconds);
    for (const double elevation : kGreyLineElevationsDeg) {
        const GreyLineBand band = GreyLineBandOnMap(request, frame, sun, elevation);
        ASSERT_GT(band.edgePositions.size(), 180u);
        for (const LatLon& p : band.edgePositions)
            ASSERT_NEAR(SunElevationDeg(p, sun), elevation, 0.05) << p.latDeg << " " << p.lonDeg;
    }
}

// Over a grid of device points of the map, a point lies in a band's shade
// exactly where the Sun's centre is below the band's elevation, but within
// a few device units of the edge.
TEST_P(GreyLineMaps, ShadeHoldsThePointsWhereTheSunIsBelowTheBand) {
    const MapCase& c = GetParam();
    const MapRequest request = RequestFor(c.type, HomeOf(c), c.radiusKm);
    constexpr int kSide = 800;
    const MapFrame frame = FrameFor(request, kSide);
    const LatLon sun = SubsolarPoint(c.utcSeconds);
    const bool plate = c.type == MapType::Plate;
    // Degrees of arc a device unit spans at most: on the great-circle map
    // along a radius, on the plate along a parallel.
    const double degreesPerUnit =
        plate ? 2 * frame.m_dHalfSpan / (2 * frame.m_nCenterX)
              : frame.m_dRadiusMiles / kStatuteMilesPerDegree / frame.m_nPlotRadius;
    const double margin = 4 * degreesPerUnit + 0.05;
    for (const double elevation : kGreyLineElevationsDeg) {
        const GreyLineBand band = GreyLineBandOnMap(request, frame, sun, elevation);
        int checked = 0;
        for (int y = 1; y < kSide; y += 7) {
            for (int x = 1; x < kSide; x += 7) {
                const double dx = x - frame.m_nCenterX;
                const double dy = y - frame.m_nCenterY;
                if (!plate && std::hypot(dx, dy) > frame.m_nPlotRadius - 1) continue;
                if (plate && (y >= 2 * frame.m_nCenterY || x >= 2 * frame.m_nCenterX)) continue;
                const auto place = UnprojectMap(frame, c.type, x, y);
                if (!place) continue;
                const double below = elevation - SunElevationDeg(*place, sun);
                // On the great-circle map a unit near the rim spans more
                // than its radial share; the antipode's ring stands apart.
                if (std::fabs(below) < margin) continue;
                ++checked;
                ASSERT_EQ(InsideRings(band.rings, x, y), below > 0)
                    << "at " << x << "," << y << " (" << place->latDeg << ", " << place->lonDeg
                    << ") the Sun is " << -below << " degrees from the band at " << elevation;
            }
        }
        EXPECT_GT(checked, 2000);
    }
}

// On the great-circle map the edges are drawn with no clip: every vertex
// lies within the map's disc as the device clips it (the ellipse of the
// map's clip box), and the edges reach its rim where the bands do.
// (The plate's edges are drawn under its clip.)
class GreyLineGreatCircleMaps : public testing::TestWithParam<MapCase> {};

TEST_P(GreyLineGreatCircleMaps, EdgesStayWithinTheDisc) {
    const MapCase& c = GetParam();
    ASSERT_EQ(c.type, MapType::GreatCircle) << "kGreatCircleCases counts too many";
    const MapRequest request = RequestFor(c.type, HomeOf(c), c.radiusKm);
    const MapFrame frame = FrameFor(request, 800);
    const CRect box = MapClipBox(request, frame);
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double r = (box.right - box.left) / 2.0;
    const LatLon sun = SubsolarPoint(c.utcSeconds);
    double farthest = 0;
    for (const double elevation : kGreyLineElevationsDeg) {
        const GreyLineBand band = GreyLineBandOnMap(request, frame, sun, elevation);
        for (const std::vector<win::POINT>& line : band.edges) {
            for (const win::POINT& p : line) {
                // The vertex's pixel, whose centre is half a unit on.
                const double distance = std::hypot(p.x + 0.5 - cx, p.y + 0.5 - cy);
                ASSERT_LE(distance, r) << p.x << "," << p.y << " at " << elevation;
                farthest = std::max(farthest, distance);
            }
        }
    }
    // Short of the whole world, some band crosses the rim.
    if (c.radiusKm < 19000) {
        EXPECT_GT(farthest, r - 2);
    }
}

const auto kCaseName = [](const testing::TestParamInfo<MapCase>& param) {
    return std::string(param.param.name);
};

INSTANTIATE_TEST_SUITE_P(Maps, GreyLineMaps, testing::ValuesIn(kMapCases), kCaseName);

// The great-circle maps lead kMapCases.
constexpr std::size_t kGreatCircleCases = 6;
INSTANTIATE_TEST_SUITE_P(Maps, GreyLineGreatCircleMaps,
                         testing::ValuesIn(kMapCases, kMapCases + kGreatCircleCases), kCaseName);

// Whatever the home, radius and instant a request holds, the grey line
// ends, with no point left beyond the device's reach.
TEST(GreyLine, EndsWhateverTheRequest) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const LatLon homes[] = {{0, 0},   {90, 0},  {-90, 180},     {95, 0},
                            {nan, 0}, {0, inf}, {1e300, -1e300}};
    const double radii[] = {-5, 1, 20000, inf, nan};
    const std::int64_t instants[] = {-2208988800, 4133980799, INT64_MIN / 2};
    for (const MapType type : {MapType::GreatCircle, MapType::Plate}) {
        for (const LatLon& home : homes) {
            for (const double radius : radii) {
                for (const std::int64_t instant : instants) {
                    MapRequest request = RequestFor(type, home, radius);
                    request.greyLine = true;
                    request.sunUtcSeconds = instant;
                    const MapFrame frame = FrameFor(request, 300);
                    FakeDeviceContext device;
                    PassTools tools;
                    tools.colourCount = 1000;
                    DrawGreyLine(device, request, frame, tools);
                    EXPECT_TRUE(device.alive.empty());
                }
            }
        }
    }
}

// The Sun's mark is clipped to the great-circle map's disc only where it
// reaches the rim; inside, it needs no clip.
TEST(GreyLine, ClipsTheSunsMarkOnlyAtTheRim) {
    const LatLon sun = SubsolarPoint(kSolstice);
    struct MarkCase {
        double homeFromSunDeg;  // along the Sun's meridian, northward
        bool clipped;
    };
    // On a 5000 km map the rim is about 45 degrees from home.
    for (const MarkCase& m : {MarkCase{10, false}, MarkCase{44.9, true}, MarkCase{46, true}}) {
        MapRequest request =
            RequestFor(MapType::GreatCircle, {sun.latDeg + m.homeFromSunDeg, sun.lonDeg}, 5000);
        request.sunUtcSeconds = static_cast<std::int64_t>(kSolstice);
        const MapFrame frame = FrameFor(request, 800);
        FakeDeviceContext device;
        std::ostringstream log;
        LoggingDeviceContext logging(device, log);
        PassTools tools;
        tools.colourCount = 1000;
        tools.labelUnit = 10;
        DrawGreyLine(logging, request, frame, tools);
        const std::string text = log.str();
        const std::size_t arc = text.find("Arc ");
        ASSERT_NE(arc, std::string::npos);
        const std::size_t clip = text.rfind("SelectClip", arc);
        ASSERT_NE(clip, std::string::npos);
        EXPECT_EQ(text.compare(clip, 18, "SelectClip ellipse") == 0, m.clipped)
            << m.homeFromSunDeg << ": " << text.substr(clip, 40);
        EXPECT_EQ(text.rfind("SelectClip"), text.rfind("SelectClip none"));
        EXPECT_TRUE(device.alive.empty());
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A grey-line pass: its device log, and nothing of it left alive or selected.
struct GoldenCase {
    const char* name;
    int mapType;
    int numColors;
};

class GreyLineGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(GreyLineGolden, WritesTheExpectedDeviceLog) {
    const GoldenCase& c = GetParam();
    FakeDeviceContext device;
    device.numColors = c.numColors;
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, "20000");
    settings.m_nMapType = c.mapType;
    MapRequest request = MapRequestFromSettings(settings);
    request.greyLine = true;
    request.sunUtcSeconds = static_cast<std::int64_t>(kSolstice);
    Caption caption = CaptionFromSettings(settings);
    caption.sun = "Sun: 2026-12-21 12:00 UTC";
    std::ostringstream log;
    LoggingDeviceContext logging(device, log);
    MapFrame frame;
    ASSERT_EQ(DrawMap(logging, request, caption, frame, kData + "/small.vec"), 0);

    const std::string golden = kData + "/golden/" + c.name + ".log";
    if (std::getenv("KARTOLA_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << log.str();
    EXPECT_EQ(log.str(), ReadFile(golden)) << "golden " << golden;
    EXPECT_TRUE(device.alive.empty());
    EXPECT_EQ(device.selectedPen, FakeDeviceContext::kInitialPen);
    EXPECT_EQ(device.selectedBrush, FakeDeviceContext::kInitialBrush);
    EXPECT_EQ(device.selectedFont, FakeDeviceContext::kInitialFont);
    // The shades and lines come before the first record's line, so that the
    // coasts are drawn over them; the caption says the instant.
    const std::string text = log.str();
    const std::size_t lastGreyLine = text.rfind("SelectClip none");
    ASSERT_NE(lastGreyLine, std::string::npos);
    EXPECT_LT(lastGreyLine, text.find("PeekMessage"));
    EXPECT_NE(text.find("\"Sun: 2026-12-21 12:00 UTC\""), std::string::npos);
    EXPECT_EQ(text.find("PolyPolygon") != std::string::npos, c.numColors != 2);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, GreyLineGolden,
    testing::Values(GoldenCase{"grey_line_great_circle_800x600", MAPTYPE_GREATCIRCLE, -1},
                    GoldenCase{"grey_line_plate_two_colour", MAPTYPE_MERCATOR, 2}),
    [](const testing::TestParamInfo<GoldenCase>& param) { return std::string(param.param.name); });

}  // namespace
