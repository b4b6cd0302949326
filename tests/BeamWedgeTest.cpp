#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/BearingGeodesic.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/BeamWedgeOverlay.h"
#include "render/MapPass.h"
#include "render/PassTools.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

const std::string kData = KARTOLA_TEST_DATA;

// A whole pass over the small world with `beam`, on a device of
// `numColors`: its log and the frame it drew with.
struct BeamPass {
    std::string log;
    MapFrame frame;
    FakeDeviceContext device;
};

void DrawWithBeam(BeamPass& pass, int mapType, const AntennaBeam& beam, int numColors) {
    pass.device.numColors = numColors;
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, "20000");
    settings.m_nMapType = mapType;
    MapRequest request = MapRequestFromSettings(settings);
    AddBeam(beam, request);
    std::ostringstream log;
    LoggingDeviceContext logging(pass.device, log);
    ASSERT_EQ(
        DrawMap(logging, request, CaptionFromSettings(settings), pass.frame, kData + "/small.vec"),
        0);
    pass.log = log.str();
}

std::string Line(const MapFrame& frame, double bearingDeg, double fromMiles, double toMiles) {
    int x0, y0, x1, y1;
    frame.ProjectGreatCircle(bearingDeg, fromMiles, x0, y0);
    frame.ProjectGreatCircle(bearingDeg, toMiles, x1, y1);
    return "MoveTo " + std::to_string(x0) + ' ' + std::to_string(y0) + "\nLineTo " +
           std::to_string(x1) + ' ' + std::to_string(y1) + '\n';
}

// The beam's part of a pass's log: from its clip to the clip's end.
std::string BeamPart(const std::string& log) {
    const std::size_t start = log.find("SelectClip ");
    if (start == std::string::npos) return {};
    return log.substr(start, log.find("SelectClip none", start) - start);
}

bool Has(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

struct WedgeCase {
    const char* name;
    double headingDeg;
    double widthDeg;
    int numColors;
};

class GreatCircleWedge : public testing::TestWithParam<WedgeCase> {};

// The wedge's edges run from home to the rim at the heading less and plus
// half the width, the long path's tick stands on the rim opposite, and the
// fill is there only in colour.
TEST_P(GreatCircleWedge, EdgesStandAtTheirBearings) {
    const WedgeCase& c = GetParam();
    BeamPass pass;
    DrawWithBeam(pass, MAPTYPE_GREATCIRCLE, {c.headingDeg, c.widthDeg, std::nullopt}, c.numColors);
    const MapFrame& frame = pass.frame;
    const double rim = frame.m_dRadiusMiles;
    const std::string beam = BeamPart(pass.log);
    EXPECT_TRUE(Has(beam, Line(frame, c.headingDeg - c.widthDeg / 2, 0, rim)));
    EXPECT_TRUE(Has(beam, Line(frame, c.headingDeg + c.widthDeg / 2, 0, rim)));
    // Nothing along the heading itself but the fill.
    EXPECT_FALSE(Has(beam, Line(frame, c.headingDeg, 0, rim)));
    int rimX, rimY;
    frame.ProjectGreatCircle(c.headingDeg + 180, rim, rimX, rimY);
    EXPECT_TRUE(Has(beam, "LineTo " + std::to_string(rimX) + ' ' + std::to_string(rimY)));
    const bool colour = c.numColors != 2;
    EXPECT_EQ(Has(pass.log, "CreateAlphaBrush"), colour);
    EXPECT_EQ(Has(pass.log, "PolyPolygon 1"), colour);
    EXPECT_TRUE(Has(pass.log, "SelectClip ellipse"));
    EXPECT_TRUE(pass.device.alive.empty());
    EXPECT_EQ(pass.device.selectedBrush, FakeDeviceContext::kInitialBrush);
    // Drawn before the records, so that the coasts stay on top.
    EXPECT_LT(pass.log.find("SelectClip none"), pass.log.find("PeekMessage"));
}

INSTANTIATE_TEST_SUITE_P(Beams, GreatCircleWedge,
                         testing::Values(WedgeCase{"east_colour", 90, 60, -1},
                                         WedgeCase{"north_across_zero_mono", 10, 40, 2},
                                         WedgeCase{"narrow", 297.8, 1, -1},
                                         WedgeCase{"whole_circle", 200, 360, -1}),
                         [](const testing::TestParamInfo<WedgeCase>& param) {
                             return std::string(param.param.name);
                         });

// On the plate the edges and the centre are geodesics out of home: each
// begins at home and passes through the point 100 km out along its bearing.
TEST(BeamWedge, PlateDrawsTheEdgesAndCentreAsGeodesicsWithoutFill) {
    BeamPass pass;
    DrawWithBeam(pass, MAPTYPE_MERCATOR, {45, 30, std::nullopt}, -1);
    const LatLon home{pass.frame.m_dHomeLat, pass.frame.m_dHomeLon};
    int homeX, homeY;
    pass.frame.ProjectPlate(home.lonDeg, home.latDeg, homeX, homeY);
    for (const double bearingDeg : {30.0, 45.0, 60.0}) {
        const LatLon out = BearingGeodesic(home, bearingDeg).PointAtKm(100);
        int x, y;
        pass.frame.ProjectPlate(out.lonDeg, out.latDeg, x, y);
        const std::string segment = "MoveTo " + std::to_string(homeX) + ' ' +
                                    std::to_string(homeY) + "\nLineTo " + std::to_string(x) + ' ' +
                                    std::to_string(y) + '\n';
        EXPECT_TRUE(Has(BeamPart(pass.log), segment)) << bearingDeg;
    }
    EXPECT_FALSE(Has(pass.log, "PolyPolygon"));
    EXPECT_TRUE(Has(pass.log, "SelectClip rect "));
    EXPECT_TRUE(pass.device.alive.empty());
}

// The commanded bearing alone is one dotted line from home to the rim.
TEST(BeamWedge, CommandedBearingIsADottedLine) {
    MapRequest request;
    request.radiusKm = 20000;
    request.beamCommanded = true;
    request.commandedAzimuthDeg = 123;
    MapFrame frame;
    frame.SetupMapFrame(request, false, 800, 600, 800, 600);
    frame.ReserveLabelMargin(7);
    FakeDeviceContext device;
    std::ostringstream log;
    LoggingDeviceContext logging(device, log);
    PassTools tools;
    tools.colourCount = 1000;
    DrawBeamWedge(logging, request, frame, tools);
    EXPECT_TRUE(Has(log.str(), "CreateDottedPen"));
    EXPECT_TRUE(Has(log.str(), Line(frame, 123, 0, frame.m_dRadiusMiles)));
    EXPECT_FALSE(Has(log.str(), "PolyPolygon"));
    EXPECT_TRUE(device.alive.empty());
}

// Without a beam, or with one that cannot be drawn, no device call at
// all; whatever the numbers, the overlay ends with nothing left alive.
TEST(BeamWedge, DrawsNothingWithoutABeamAndEndsWhateverTheNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool beam;
        double headingDeg;
        double widthDeg;
        double homeLatDeg;
        bool drawsNothing;
    } cases[] = {
        {false, 90, 60, 0, true},         {true, nan, 60, 0, true},  {true, inf, 60, 0, true},
        {true, 90, nan, 0, true},         {true, 90, 60, 95, true},  {true, 1e300, 60, 0, false},
        {true, -1e300, 1e-300, 0, false}, {true, 90, 1e9, 0, false}, {true, 90, -5, 0, false},
    };
    for (const MapType type : {MapType::GreatCircle, MapType::Plate}) {
        for (const Case& c : cases) {
            MapRequest request;
            request.mapType = type;
            request.radiusKm = 20000;
            request.homeLatDeg = c.homeLatDeg;
            request.beam = c.beam;
            request.beamAzimuthDeg = c.headingDeg;
            request.beamWidthDeg = c.widthDeg;
            MapFrame frame;
            frame.SetupMapFrame(request, false, 300, 300, 300, 300);
            frame.ReserveLabelMargin(7);
            FakeDeviceContext device;
            std::ostringstream log;
            LoggingDeviceContext logging(device, log);
            PassTools tools;
            tools.colourCount = 1000;
            DrawBeamWedge(logging, request, frame, tools);
            EXPECT_EQ(log.str().empty(), c.drawsNothing) << c.headingDeg << ' ' << c.widthDeg;
            EXPECT_TRUE(device.alive.empty());
        }
    }
}

}  // namespace
