#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/MapFrame.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

using win::COLORREF;
using win::HGDIOBJ;
using win::RGB;

namespace {

// Keeps the segments drawn, from the current point to each LineTo.
class SegmentDevice : public FakeDeviceContext {
public:
    struct Segment {
        int x0, y0, x1, y1;
        double Length() const { return std::hypot(x1 - x0, y1 - y0); }
    };
    std::vector<Segment> segments;
    std::vector<COLORREF> penColours;

    HGDIOBJ CreatePen(int width, COLORREF colour) override {
        penColours.push_back(colour);
        return FakeDeviceContext::CreatePen(width, colour);
    }
    void MoveTo(int x, int y) override { m_x = x, m_y = y; }
    void LineTo(int x, int y) override {
        segments.push_back({m_x, m_y, x, y});
        m_x = x, m_y = y;
    }

private:
    int m_x = 0;
    int m_y = 0;
};

struct PathRun {
    SegmentDevice device;
    MapFrame frame;
    std::string log;
};

// The paths alone over the frame of an 800 x 600 window, label unit 7.
void DrawOver(PathRun& run, const MapSettings& settings, const std::vector<LatLon>& targets) {
    const MapRequest request = MapRequestFromSettings(settings);
    run.frame.SetupMapFrame(request, false, run.device.horzRes, run.device.vertRes, 800, 600);
    run.frame.ReserveLabelMargin(7);
    std::ostringstream log;
    LoggingDeviceContext logging(run.device, log);
    DrawPaths(logging, request, run.frame, targets);
    run.log = log.str();
}

MapSettings Home(const char* latitude, const char* longitude, const char* radiusKm, int mapType) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szLatitude, latitude);
    MapSettings::SetText(settings.m_szLongitude, longitude);
    MapSettings::SetText(settings.m_szRadius, radiusKm);
    settings.m_nMapType = mapType;
    return settings;
}

TEST(PathOverlay, WithoutTargetsMakesNoDeviceCall) {
    PathRun run;
    DrawOver(run, MapSettings(), {});
    EXPECT_EQ(run.log, "");
}

TEST(PathOverlay, HomeOffTheEarthDrawsNothing) {
    PathRun run;
    DrawOver(run, Home("95N", "0", "5000", MAPTYPE_GREATCIRCLE), {{10, 10}});
    EXPECT_EQ(run.log, "");
}

TEST(PathOverlay, LeavesNothingSelectedOrAlive) {
    PathRun run;
    DrawOver(run, Home("40N", "75W", "16200", MAPTYPE_GREATCIRCLE), {{51.6, -0.5}, {-33.9, 151.2}});
    EXPECT_TRUE(run.device.alive.empty());
    EXPECT_EQ(run.device.selectedPen, FakeDeviceContext::kInitialPen);
    EXPECT_EQ(run.device.selectedFont, FakeDeviceContext::kInitialFont);
    EXPECT_NE(run.log.find("TextOut "), std::string::npos);
    EXPECT_EQ(run.device.penColours, std::vector<COLORREF>{RGB(255, 0, 255)});
}

TEST(PathOverlay, TargetOffTheMapHasNoRingOrLabel) {
    PathRun run;
    DrawOver(run, Home("40N", "75W", "3000", MAPTYPE_GREATCIRCLE), {{51.6, -0.5}});
    EXPECT_EQ(run.log.find("Arc "), std::string::npos);
    EXPECT_EQ(run.log.find("TextOut "), std::string::npos);
    EXPECT_NE(run.log.find("LineTo "), std::string::npos);
}

TEST(PathOverlay, TwoColourDeviceDrawsInBlack) {
    PathRun run;
    run.device.numColors = 2;
    DrawOver(run, Home("40N", "75W", "16200", MAPTYPE_GREATCIRCLE), {{51.6, -0.5}});
    EXPECT_EQ(run.device.penColours, std::vector<COLORREF>{RGB(0, 0, 0)});
}

// On the great-circle map both paths are spokes through home: the long
// path must leave the map at the rim and come back from the other side,
// never cross the map in one chord.
TEST(PathOverlay, LongPathNeverCrossesTheGreatCircleMap) {
    PathRun run;
    DrawOver(run, Home("40N", "75W", "20000", MAPTYPE_GREATCIRCLE), {{51.6, -0.5}});
    ASSERT_FALSE(run.device.segments.empty());
    for (const auto& segment : run.device.segments) {
        EXPECT_LT(segment.Length(), run.frame.m_nPlotRadius / 4.0)
            << segment.x0 << "," << segment.y0 << " to " << segment.x1 << "," << segment.y1;
    }
}

// On the plate a path over the date line is cut there, not drawn back
// across the whole map.
TEST(PathOverlay, PathOverTheDateLineIsCutOnThePlate) {
    PathRun run;
    DrawOver(run, Home("0", "170E", "0", MAPTYPE_MERCATOR), {{10, -170}});
    ASSERT_FALSE(run.device.segments.empty());
    for (const auto& segment : run.device.segments) {
        EXPECT_LT(std::abs(segment.x1 - segment.x0), run.frame.m_nCenterX / 2)
            << segment.x0 << "," << segment.y0 << " to " << segment.x1 << "," << segment.y1;
    }
}

// A 100 km map on a huge window puts the long path millions of units off
// the device; dashes are drawn only where they can be seen.
TEST(PathOverlay, LongPathFarOffTheDeviceStaysBounded) {
    PathRun run;
    DrawOver(run, Home("40N", "75W", "100", MAPTYPE_GREATCIRCLE), {{40.5, -75.5}});
    EXPECT_LT(run.device.segments.size(), 5000u);
}

TEST(PathOverlay, TargetAtHomeAndAtTheAntipodeFinish) {
    PathRun run;
    // A radius just past the antipode, 20002 km out on the map's sphere.
    DrawOver(run, Home("40N", "75W", "20010", MAPTYPE_GREATCIRCLE), {{40, -75}, {-40, 105}});
    EXPECT_TRUE(run.device.alive.empty());
    EXPECT_NE(run.log.find("\"0.0\u00b0 0 km\""), std::string::npos);
    EXPECT_NE(run.log.find("\"0.0\u00b0 20004 km\""), std::string::npos);
}

}  // namespace
