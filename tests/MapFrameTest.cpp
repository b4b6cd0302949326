/*
 * Checks how MapFrame turns a request and a device size into a centre, a plot radius and a scale,
 * and how it projects onto them. Requests come from the default settings with only the radius text
 * and the map type changed. SetupMapFrame has to run first; reserving the label margin or fitting
 * a printed page then adjusts the frame it left. The cases also cover windows too small for a map,
 * radius texts that are not numbers and coordinates beyond the range of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geo/MapFrame.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

// The request of the default settings with the radius text and map type.
MapRequest WithRadius(const char* radius, int mapType = MAPTYPE_GREATCIRCLE) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, radius);
    settings.m_nMapType = mapType;
    return MapRequestFromSettings(settings);
}

// The window, not the 1920 x 1080 device, decides the geometry on screen; the device width is only
// seen again in the frame's own field.
MapFrame ScreenFrame(const MapRequest& request, int right = 800, int bottom = 600) {
    MapFrame frame;
    frame.SetupMapFrame(request, false, 1920, 1080, right, bottom);
    return frame;
}

struct RadiusCase {
    const char* radius;
    double radiusMiles;
    // The test for the whole world looks at the radius before the floor is applied. So 0.5 gives
    // 180, while 1 is raised to 62.137 miles and gives 62.137 / 69.048 = 0.8999. A text of nan is
    // not below 1 and ends at the floor like 1 does; a text without a number counts as 0.
    double halfSpan;
    double gridStep;
    double ringStepKm;
};

class FrameRadius : public testing::TestWithParam<RadiusCase> {};

TEST_P(FrameRadius, DerivesSpanStepsAndMiles) {
    const RadiusCase& c = GetParam();
    const MapFrame frame = ScreenFrame(WithRadius(c.radius));
    // The table has no name generator, so the radius text in the message is what tells the failing
    // row. Miles and half-span are calculated and get a tolerance; the steps are picked from fixed
    // values and have to match exactly.
    EXPECT_NEAR(frame.m_dRadiusMiles, c.radiusMiles, 1e-3) << c.radius;
    EXPECT_NEAR(frame.m_dHalfSpan, c.halfSpan, 1e-4) << c.radius;
    EXPECT_EQ(frame.m_dGridStep, c.gridStep) << c.radius;
    EXPECT_EQ(frame.m_dRingStepKm, c.ringStepKm) << c.radius;
}

// Each threshold, on it and just short of it. Miles are km / 1.609344 after
// the 100 km floor (62.137) and the 100000 km cap (62137.119); the half-span
// is miles / 69.048 degrees, or 180 below 1 km and above 14000 km; the grid
// step is 10 from 3000 km and at the floor; the ring step 50, 100, 200, 500,
// 1000 and 2000 km from 500, 1000, 2000, 4000 and 10000 km.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FrameRadius,
    testing::Values(
        RadiusCase{"0", 62.137, 180, 10, 50}, RadiusCase{"0.5", 62.137, 180, 10, 50},
        RadiusCase{"no number", 62.137, 180, 10, 50}, RadiusCase{"1", 62.137, 0.8999, 10, 50},
        RadiusCase{"50", 62.137, 0.8999, 10, 50}, RadiusCase{"100", 62.137, 0.8999, 10, 50},
        RadiusCase{"100.5", 62.448, 0.9044, 5, 50}, RadiusCase{"499.9", 310.623, 4.4987, 5, 50},
        RadiusCase{"500", 310.686, 4.4996, 5, 100}, RadiusCase{"1000", 621.371, 8.9991, 5, 200},
        RadiusCase{"2000", 1242.742, 17.9983, 5, 500},
        RadiusCase{"2999", 1863.492, 26.9883, 5, 500},
        RadiusCase{"3000", 1864.114, 26.9973, 10, 500},
        RadiusCase{"4000", 2485.485, 35.9965, 10, 1000},
        RadiusCase{"10000", 6213.712, 89.9912, 10, 2000},
        RadiusCase{"14000", 8699.197, 125.9877, 10, 2000},
        RadiusCase{"14000.5", 8699.508, 180, 10, 2000},
        RadiusCase{"16200.0", 10066.213, 180, 10, 2000},
        // Bounded so that no text makes the frame non-finite.
        RadiusCase{"1e999", 62137.119, 180, 10, 2000}, RadiusCase{"nan", 62.137, 0.8999, 10, 50},
        RadiusCase{"-inf", 62.137, 180, 10, 50}));

TEST(MapFrame, ScreenGreatCircleInAn800By600Window) {
    // The plot radius starts as half the shorter side, 600 / 2, and loses 3 x 7 = 21 units to the
    // labels. The margin is then 21 / 279 x 3106.856 / 2 = 116.92 miles, so it depends on the
    // reduced radius and not on the first one.
    MapFrame frame = ScreenFrame(WithRadius("5000"));
    EXPECT_EQ(frame.m_nCenterX, 300);
    EXPECT_EQ(frame.m_nCenterY, 300);
    EXPECT_EQ(frame.m_nPlotRadius, 300);
    EXPECT_EQ(frame.m_nShortSide, 600);
    EXPECT_EQ(frame.m_nPrintOffset, 0);
    EXPECT_EQ(frame.m_nDeviceWidth, 1920);
    frame.ReserveLabelMargin(7);
    EXPECT_EQ(frame.m_nPlotRadius, 279);
    EXPECT_NEAR(frame.m_dRadiusMiles, 3106.856, 1e-3);
    // Three label units of 7, 21 device units, as miles at the plot radius,
    // halved; recorded to the bit.
    EXPECT_EQ(frame.m_dLabelMargin, 0x1.d3b2e112c0c4bp+6);  // 116.92468671132626

    // The centre (300, 300) plus the plot radius 279 along the bearing,
    // north up; offsets truncate toward zero (279 sin 45 = 197.28).
    struct {
        // In the last row y is 300 - 197 = 103. The offset is truncated before it is added;
        // truncating the sum 102.72 would give 102.
        double bearing;
        int x, y;
    } const points[] = {
        {0, 300, 21}, {90, 579, 300}, {180, 300, 579}, {270, 21, 300}, {45, 497, 103}};
    for (const auto& p : points) {
        int x, y;
        frame.ProjectGreatCircle(p.bearing, frame.m_dRadiusMiles, x, y);
        EXPECT_EQ(x, p.x) << p.bearing;
        EXPECT_EQ(y, p.y) << p.bearing;
    }
}

// The plate is twice as wide as it is high, so 800 units of width give a map 400 high whose centre
// lies at y = 200, not in the middle of the window.
TEST(MapFrame, ScreenPlateInAn800By600Window) {
    const MapFrame frame = ScreenFrame(WithRadius("16200", MAPTYPE_MERCATOR));
    EXPECT_EQ(frame.m_nCenterX, 400);
    EXPECT_EQ(frame.m_nCenterY, 200);
    EXPECT_EQ(frame.m_nPlotRadius, 400);
    // The centre (400, 200); 400 device units to 180 degrees of longitude
    // and 200 to 90 degrees of latitude, truncated toward zero.
    struct {
        // The last row tells the plate's rounding from the great circle's: -0.1 degrees is -0.22
        // units, and the sum 399.78 is truncated to 399. Truncating the offset alone would leave
        // 400.
        double lon, lat;
        int x, y;
    } const points[] = {{0, 0, 400, 200},
                        {180, 0, 800, 200},
                        {-180, 90, 0, 0},
                        {-180, -90, 0, 400},
                        {-0.1, 0, 399, 200}};
    for (const auto& p : points) {
        int x, y;
        frame.ProjectPlate(p.lon, p.lat, x, y);
        EXPECT_EQ(x, p.x) << p.lon << ',' << p.lat;
        EXPECT_EQ(y, p.y) << p.lon << ',' << p.lat;
    }
}

// The 400 x 400 client area has no effect when printing. The offset is a twenty-fifth of the page
// height, 6600 / 25 = 264, and is added to y only when a great-circle point is projected, so the
// plate's centre stays at 1200.
TEST(MapFrame, PrintedPageCentresOnThePageAndOffsetsGreatCircleY) {
    MapFrame frame;
    frame.SetupMapFrame(WithRadius("5000"), true, 4800, 6600, 400, 400);
    EXPECT_EQ(frame.m_nPrintOffset, 264);
    EXPECT_EQ(frame.m_nShortSide, 4800);
    EXPECT_EQ(frame.m_nCenterX, 2400);
    EXPECT_EQ(frame.m_nCenterY, 2400);
    EXPECT_EQ(frame.m_nPlotRadius, 2400);
    int x, y;
    frame.ProjectGreatCircle(0, 0, x, y);
    EXPECT_EQ(y, 2400 + 264);

    MapFrame plate;
    plate.SetupMapFrame(WithRadius("16200", MAPTYPE_MERCATOR), true, 4800, 6600, 400, 400);
    plate.ProjectPlate(0, 0, x, y);
    EXPECT_EQ(x, 2400);
    EXPECT_EQ(y, 1200);
}

// FitPrintedPage: portrait paper keeps its frame; a page that cannot hold
// the map, a caption of 700 device units and the print offset gets a
// smaller map in the middle of its width.
TEST(MapFrame, PrintedPageFitsMapAndCaption) {
    // The nearly square page, traced: 5000 less the offset of 200 and the caption of 700 leaves
    // 4100, so radius and centre y become 2050. On the 6600 high page 5636 units are left, more
    // than the 4800 the map needs, so nothing changes. A page 600 high would leave a negative
    // height, and the radius stops at 0.
    struct Row {
        const char* what;
        int mapType, width, height;
        int centerX, centerY, plotRadius;
    } const rows[] = {
        {"A4 portrait at 600 dpi is untouched", MAPTYPE_GREATCIRCLE, 4800, 6600, 2400, 2400, 2400},
        {"landscape: 4800 - 192 offset - 700", MAPTYPE_GREATCIRCLE, 6600, 4800, 3300, 1954, 1954},
        {"portrait nearly square", MAPTYPE_GREATCIRCLE, 4800, 5000, 2400, 2050, 2050},
        {"no room at all", MAPTYPE_GREATCIRCLE, 4800, 600, 2400, 0, 0},
        {"plate portrait is untouched", MAPTYPE_MERCATOR, 4800, 6600, 2400, 1200, 2400},
        {"plate landscape is untouched", MAPTYPE_MERCATOR, 6600, 4800, 3300, 1650, 3300},
        {"plate on a banner", MAPTYPE_MERCATOR, 9600, 3000, 3000, 1500, 3000},
    };
    for (const Row& row : rows) {
        const MapRequest request = WithRadius("5000", row.mapType);
        MapFrame frame;
        frame.SetupMapFrame(request, true, row.width, row.height, 400, 400);
        // A copy from before the fit, to show that fitting leaves the print offset and the short
        // side alone.
        const MapFrame before = frame;
        frame.FitPrintedPage(request, 700);
        EXPECT_EQ(frame.m_nCenterX, row.centerX) << row.what;
        EXPECT_EQ(frame.m_nCenterY, row.centerY) << row.what;
        EXPECT_EQ(frame.m_nPlotRadius, row.plotRadius) << row.what;
        EXPECT_EQ(frame.m_nPrintOffset, before.m_nPrintOffset) << row.what;
        EXPECT_EQ(frame.m_nShortSide, before.m_nShortSide) << row.what;
    }
}

// The shorter side of 400 sets the square in both windows, so the centre is at 200 whichever side
// is longer.
TEST(MapFrame, GreatCircleSitsInTheTopLeftSquare) {
    const MapFrame wide = ScreenFrame(WithRadius("5000"), 1000, 400);
    EXPECT_EQ(wide.m_nCenterX, 200);
    EXPECT_EQ(wide.m_nCenterY, 200);
    const MapFrame tall = ScreenFrame(WithRadius("5000"), 400, 1000);
    EXPECT_EQ(tall.m_nCenterX, 200);
    EXPECT_EQ(tall.m_nCenterY, 200);
}

// An x of 300 tells the maps apart in this window, since the plate's centre would be at 400.
TEST(MapFrame, AnyMapTypeButOneIsTheGreatCircleMap) {
    for (int type : {-1, 0, 2, 7}) {
        const MapFrame frame = ScreenFrame(WithRadius("5000", type));
        EXPECT_EQ(frame.m_nCenterX, 300) << type;
    }
}

// A window of 42 gives 21 - 21 = 0, and the margin, which is scaled by the plot radius, has to be
// 0 there instead of dividing by it. A window of 20 gives 10 - 21 = -11: the radius is not held at
// zero, and the margin takes its sign.
TEST(MapFrame, PlotRadiusOfZeroGivesNoLabelMargin) {
    MapFrame frame = ScreenFrame(WithRadius("5000"), 42, 42);
    frame.ReserveLabelMargin(7);
    EXPECT_EQ(frame.m_nPlotRadius, 0);
    EXPECT_EQ(frame.m_dLabelMargin, 0);

    MapFrame mirrored = ScreenFrame(WithRadius("5000"), 20, 20);
    mirrored.ReserveLabelMargin(7);
    EXPECT_EQ(mirrored.m_nPlotRadius, -11);
    EXPECT_LT(mirrored.m_dLabelMargin, 0);
}

// Projected coordinates stop at 2 to the power 30, well below INT_MAX, which leaves room to add
// ordinary offsets. The southern latitude gives a positive y because device y grows downwards.
TEST(MapFrame, FarPlatePointsSaturateInsteadOfOverflowing) {
    const MapFrame frame = ScreenFrame(WithRadius("100", MAPTYPE_MERCATOR));
    int x, y;
    frame.ProjectPlate(1e300, -1e300, x, y);
    EXPECT_EQ(x, 1 << 30);
    EXPECT_EQ(y, 1 << 30);
    frame.ProjectPlate(NAN, 0, x, y);
    EXPECT_EQ(x, 0);
}

// Converting a double outside the range of int is undefined in C++, so the function has to settle
// these values, NaN among them, before it converts.
TEST(TruncateToInt, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(TruncateToInt(2.9), 2);
    EXPECT_EQ(TruncateToInt(-2.9), -2);
    EXPECT_EQ(TruncateToInt(1e100), INT_MAX);
    EXPECT_EQ(TruncateToInt(-1e100), INT_MIN);
    EXPECT_EQ(TruncateToInt(NAN), 0);
}

}  // namespace
