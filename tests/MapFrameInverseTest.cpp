/*
 * Checks that UnprojectMap undoes the projections of MapFrame for both map types, on screen and on
 * a printed page. Each test builds a frame from setting texts and reserves the label margin, since
 * that changes the plot radius that both directions depend on. The round trips start once from
 * positions and once from device points, and allow one unit of difference because device
 * coordinates are whole numbers. Tables of hand-worked points then pin down the centre, the edges
 * and the points that have no position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

struct FrameSetUp {
    const char* name;
    MapType mapType;
    const char* radiusKm;
    const char* latitude;
    const char* longitude;
    bool printing;
    int width, height;  // client area on screen, page when printing
};

// Passes the texts through the settings, so they are parsed as user input would be, and then sets
// the map type directly on the request.
MapFrame BuildFrame(const FrameSetUp& s) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, s.radiusKm);
    MapSettings::SetText(settings.m_szLatitude, s.latitude);
    MapSettings::SetText(settings.m_szLongitude, s.longitude);
    MapRequest request = MapRequestFromSettings(settings);
    request.mapType = s.mapType;
    MapFrame frame;
    // When printing, width and height are the device size; on screen the device stays at 1920 x
    // 1080 and they give the client area.
    frame.SetupMapFrame(request, s.printing, s.printing ? s.width : 1920,
                        s.printing ? s.height : 1080, s.width, s.height);
    // Takes three label units, 21 device units here, off the great-circle plot radius: 300 becomes
    // 279 in an 800 x 600 window. It has to come before any projecting, or the two directions
    // would be checked at a wrong scale.
    frame.ReserveLabelMargin(7);
    return frame;
}

// The forward direction for either map. The plate takes longitude before latitude, while the
// great-circle map first needs the bearing and distance from the frame's home.
void Project(const MapFrame& frame, MapType mapType, LatLon p, int& x, int& y) {
    if (mapType == MapType::Plate) {
        frame.ProjectPlate(p.lonDeg, p.latDeg, x, y);
        return;
    }
    double bearing;
    double miles;
    GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, p.latDeg, p.lonDeg, bearing, miles);
    frame.ProjectGreatCircle(bearing, miles, x, y);
}

class InverseRoundTrip : public testing::TestWithParam<FrameSetUp> {};

// Every position of a world grid comes back onto its device point or one
// unit beside it.
TEST_P(InverseRoundTrip, ForwardInverseForwardStaysWithinOneUnit) {
    const FrameSetUp& s = GetParam();
    const MapFrame frame = BuildFrame(s);
    // Takes 28 latitudes by 43 longitudes, 1204 positions. The offsets keep the grid off the poles
    // and off 180 degrees, where several positions can share one point or one meridian has two
    // longitudes.
    for (double lat = -89.5; lat <= 89.5; lat += 6.5) {
        for (double lon = -179.5; lon <= 179.5; lon += 8.5) {
            int x;
            int y;
            Project(frame, s.mapType, {lat, lon}, x, y);
            const auto back = UnprojectMap(frame, s.mapType, x, y);
            // Holds for positions far outside the window too: with a radius of 500 km most of the
            // grid lies there, and the inverse still has to answer.
            ASSERT_TRUE(back) << lat << ", " << lon << " at " << x << ", " << y;
            int x2;
            int y2;
            Project(frame, s.mapType, *back, x2, y2);
            EXPECT_LE(std::abs(x2 - x), 1) << lat << ", " << lon;
            EXPECT_LE(std::abs(y2 - y), 1) << lat << ", " << lon;
        }
    }
}

// Every device point of the drawing area that has a position projects back
// onto itself or one unit beside it.
TEST_P(InverseRoundTrip, InverseForwardStaysWithinOneUnit) {
    const FrameSetUp& s = GetParam();
    const MapFrame frame = BuildFrame(s);
    // About 38 columns whatever the width: 800 gives a step of 21 and 4800 a step of 129. The
    // lower bound of 1 keeps the loops moving for widths under 37.
    const int step = std::max(1, s.width / 37);
    for (int y = 0; y <= s.height; y += step) {
        for (int x = 0; x <= s.width; x += step) {
            const auto position = UnprojectMap(frame, s.mapType, x, y);
            // Points off the world are skipped here; which points those are is settled by the
            // hand-checked table.
            if (!position) continue;
            int x2;
            int y2;
            Project(frame, s.mapType, *position, x2, y2);
            EXPECT_LE(std::abs(x2 - x), 1) << x << ", " << y;
            EXPECT_LE(std::abs(y2 - y), 1) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, InverseRoundTrip,
    testing::Values(
        FrameSetUp{"GreatCircleWindow", MapType::GreatCircle, "5000", "40N", "75W", false, 800,
                   600},
        FrameSetUp{"GreatCircleWholeWorld", MapType::GreatCircle, "20000", "33:52S", "151:12E",
                   false, 600, 900},
        FrameSetUp{"GreatCircleDefaultHome", MapType::GreatCircle, "16200.0", "51:28.667N",
                   "0:00.089W", false, 400, 400},
        FrameSetUp{"GreatCircleSmall", MapType::GreatCircle, "500", "0", "0", false, 800, 600},
        FrameSetUp{"GreatCirclePage", MapType::GreatCircle, "10000", "60N", "150E", true, 4800,
                   6600},
        FrameSetUp{"PlateWholeWorld", MapType::Plate, "16200", "40N", "75W", false, 800, 600},
        FrameSetUp{"PlateZoomed", MapType::Plate, "2000", "0", "0", false, 1000, 700},
        FrameSetUp{"PlatePage", MapType::Plate, "0", "0", "0", true, 4800, 6600}),
    [](const testing::TestParamInfo<FrameSetUp>& row) { return std::string(row.param.name); });

// 5000 km in degrees of arc of the map's sphere.
constexpr double kArc5000Deg = 5000 / kKmPerStatuteMile / kStatuteMilesPerDegree;

// When hasPosition is false the position is not compared, so those rows leave it empty.
struct PointCase {
    const char* name;
    FrameSetUp frame;
    int x, y;
    bool hasPosition;
    LatLon position;
};

class InverseTable : public testing::TestWithParam<PointCase> {};

TEST_P(InverseTable, GivesTheHandCheckedPosition) {
    const PointCase& c = GetParam();
    const auto position = UnprojectMap(BuildFrame(c.frame), c.frame.mapType, c.x, c.y);
    // Fatal, so that a missing position ends the test before it is dereferenced. It also fails
    // when a point that should have no position gets one.
    ASSERT_EQ(position.has_value(), c.hasPosition);
    if (!c.hasPosition) return;
    EXPECT_NEAR(position->latDeg, c.position.latDeg, 1e-9);
    EXPECT_NEAR(position->lonDeg, c.position.lonDeg, 1e-9);
}

// An 800 x 600 window with a label unit of 7: the great-circle map centred
// on (300, 300) with a plot radius of 279; the plate centred on (400, 200)
// with a plot radius of 400. Printed on 4800 x 6600: centre (2400, 2400),
// offset 264.
constexpr FrameSetUp kCircle{"", MapType::GreatCircle, "5000", "0", "0", false, 800, 600};
// A radius text below 1 km stands for the whole world, so 400 device units cover 180 degrees of
// longitude.
constexpr FrameSetUp kPlate{"", MapType::Plate, "0", "0", "0", false, 800, 600};
constexpr FrameSetUp kCirclePage{"", MapType::GreatCircle, "5000", "40N", "75W", true, 4800, 6600};
// Half of 40 is 20, and the label margin of 21 leaves a plot radius of -1, for which no point has
// a position, not even the centre.
constexpr FrameSetUp kNoRoom{"", MapType::GreatCircle, "5000", "0", "0", false, 40, 40};

// The plot radius of 279 units stands for 5000 km, so 1116 units are exactly four times that arc,
// 179.98 degrees, and 1117 would pass 180. The printed centre lies at 2400 + 264 because the page
// offset moves the great-circle map down. The plate's edges belong to the map, and one unit
// further out does not.
INSTANTIATE_TEST_SUITE_P(
    HandChecked, InverseTable,
    testing::Values(
        PointCase{"CentreIsHome", kCircle, 300, 300, true, {0, 0}},
        PointCase{"NorthAtRadius", kCircle, 300, 21, true, {kArc5000Deg, 0}},
        PointCase{"EastAtRadius", kCircle, 579, 300, true, {0, kArc5000Deg}},
        PointCase{"SouthAtRadius", kCircle, 300, 579, true, {-kArc5000Deg, 0}},
        PointCase{"WestAtRadius", kCircle, 21, 300, true, {0, -kArc5000Deg}},
        // The antipode lies 180 / 44.9956 x 279 = 1116.1 units out.
        PointCase{"JustInsideTheAntipode", kCircle, 300 + 1116, 300, true, {0, 4 * kArc5000Deg}},
        PointCase{"BeyondTheAntipode", kCircle, 300 + 1117, 300, false, {}},
        PointCase{"PrintedCentreIsHome", kCirclePage, 2400, 2664, true, {40, -75}},
        PointCase{"NoRoomForAMap", kNoRoom, 20, 20, false, {}},
        PointCase{"PlateCentre", kPlate, 400, 200, true, {0, 0}},
        PointCase{"PlateEast", kPlate, 800, 200, true, {0, 180}},
        PointCase{"PlateWest", kPlate, 0, 200, true, {0, -180}},
        PointCase{"PlateNorth", kPlate, 400, 0, true, {90, 0}},
        PointCase{"PlateSouth", kPlate, 400, 400, true, {-90, 0}},
        PointCase{"PlateCorner", kPlate, 0, 400, true, {-90, -180}},
        PointCase{"PastPlateEast", kPlate, 801, 200, false, {}},
        PointCase{"PastPlateNorth", kPlate, 400, -1, false, {}},
        PointCase{"PastPlateSouth", kPlate, 400, 401, false, {}}),
    [](const testing::TestParamInfo<PointCase>& row) { return std::string(row.param.name); });

// At a pole the bearing is counted against home's own meridian, here longitude 0. From the north
// pole 180 runs down that meridian, so 135 lies 45 degrees east of it; from the south pole 0 runs
// up it, so 45 does.
TEST(DestinationOnSphere, FromThePolesFollowsHomesMeridian) {
    // GreatCircle from (90, 0) to (50, 45) gives bearing 135; from (-90, 0)
    // to (-50, 45) bearing 45: 40 degrees of arc either way.
    const LatLon north = DestinationOnSphere({90, 0}, 135, 40 * kStatuteMilesPerDegree);
    EXPECT_NEAR(north.latDeg, 50, 1e-9);
    EXPECT_NEAR(north.lonDeg, 45, 1e-9);
    const LatLon south = DestinationOnSphere({-90, 0}, 45, 40 * kStatuteMilesPerDegree);
    EXPECT_NEAR(south.latDeg, -50, 1e-9);
    EXPECT_NEAR(south.lonDeg, 45, 1e-9);
}

}  // namespace
