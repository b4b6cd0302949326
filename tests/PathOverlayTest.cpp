#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/GreatCircle.h"
#include "geo/HomePath.h"
#include "geo/MapFrame.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"
#include "text/PathText.h"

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
    struct Text {
        int x, y;  // top centre
        std::string text;
    };
    std::vector<Segment> segments;
    std::vector<COLORREF> penColours;
    std::vector<int> penWidths;
    std::vector<int> fontSizes;
    struct Mark {
        int x, y, radius;
    };
    std::vector<Mark> marks;
    std::vector<Text> texts;

    HGDIOBJ CreatePen(int width, COLORREF colour) override {
        penColours.push_back(colour);
        penWidths.push_back(width);
        return FakeDeviceContext::CreatePen(width, colour);
    }
    HGDIOBJ CreatePointFont(int size, const std::string& face) override {
        fontSizes.push_back(size);
        return FakeDeviceContext::CreatePointFont(size, face);
    }
    void Arc(int left, int top, int right, int bottom, int, int, int, int) override {
        marks.push_back({(left + right) / 2, (top + bottom) / 2, (right - left) / 2});
    }
    void TextOut(int x, int y, const char* text, int length) override {
        texts.push_back({x, y, std::string(text, static_cast<std::size_t>(length))});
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

// Where the paths are drawn: a window's client area, or a printed page of
// HORZRES x VERTRES.
struct View {
    bool printing = false;
    int width = 800;
    int height = 600;
};

// The paths alone over the frame of a view (by default an 800 x 600
// window), label unit 7.
void DrawOver(PathRun& run, const MapSettings& settings, const std::vector<LatLon>& targets,
              View view = {}) {
    const MapRequest request = MapRequestFromSettings(settings);
    run.device.printing = view.printing;
    if (view.printing) {
        run.device.horzRes = view.width;
        run.device.vertRes = view.height;
    }
    run.frame.SetupMapFrame(request, view.printing, run.device.horzRes, run.device.vertRes,
                            view.width, view.height);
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

TEST(PathOverlay, TargetOffThePlateHasNoRingOrLabel) {
    PathRun run;
    DrawOver(run, Home("40N", "75W", "3000", MAPTYPE_MERCATOR), {{51.6, -0.5}});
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

// Distance of a device point from the centre of the great-circle map.
double FromCentre(const MapFrame& frame, int x, int y) {
    return std::hypot(x - frame.m_nCenterX, y - frame.m_nCenterY - frame.m_nPrintOffset);
}

// Distance of a device point from the line through the centre of the
// great-circle map at `bearingDeg`.
double OffSpoke(const MapFrame& frame, double bearingDeg, int x, int y) {
    const double angle = bearingDeg * kPi / 180;
    const double dx = x - frame.m_nCenterX;
    const double dy = y - frame.m_nCenterY - frame.m_nPrintOffset;
    return std::fabs(dx * std::cos(angle) + dy * std::sin(angle));
}

// Munich (JN58td) to Newark (FN20), Tokyo (PM95) and Sydney (QF56od) on a
// 12000 km map: Sydney lies 16300 km out. No line runs past the ring; every
// target is marked, Sydney on the rim at its bearing.
TEST(PathOverlay, PathsEndAtTheRingAndATargetBeyondIsMarkedOnTheRim) {
    const LatLon sydney{-33.854, 151.208};
    PathRun run;
    DrawOver(run, Home("48.146N", "11.625E", "12000", MAPTYPE_GREATCIRCLE),
             {{40.5, -75}, {35.5, 139}, sydney});
    const double ring = run.frame.m_nPlotRadius;
    ASSERT_FALSE(run.device.segments.empty());
    for (const auto& s : run.device.segments) {
        EXPECT_LE(FromCentre(run.frame, s.x0, s.y0), ring + 1) << s.x0 << "," << s.y0;
        EXPECT_LE(FromCentre(run.frame, s.x1, s.y1), ring + 1) << s.x1 << "," << s.y1;
    }
    ASSERT_EQ(run.device.marks.size(), 3u);
    ASSERT_EQ(run.device.texts.size(), 3u);
    const auto& rimMark = run.device.marks[2];
    EXPECT_NEAR(FromCentre(run.frame, rimMark.x, rimMark.y), ring, 1.5);
    const HomePath toSydney = PathFromHome({48.146, 11.625}, sydney);
    EXPECT_LE(OffSpoke(run.frame, toSydney.shortBearingDeg, rimMark.x, rimMark.y), 1.5);
    EXPECT_EQ(run.device.texts[2].text, PathLabel(toSydney));
}

// On the great-circle map a path is straight: every point drawn lies on the
// line through home at the path's bearing, so the picture agrees with the
// bearing in the label (the ellipsoid's geodesic, drawn on the map's
// sphere, bent away from it by up to 55 degrees near the rim). With a
// ring past the antipode the long path comes in again from the far side
// along the short path's bearing, and stops at the target.
TEST(PathOverlay, GreatCirclePathsAreStraightAlongTheirBearings) {
    struct Case {
        const char* name;
        const char* latitude;
        const char* longitude;
        LatLon home;
        const char* radiusKm;
        LatLon target;
    };
    const Case cases[] = {
        {"Newark-Munich", "40.5N", "75W", {40.5, -75}, "20000", {48.5, 11}},
        {"Newark-Tokyo", "40.5N", "75W", {40.5, -75}, "20000", {35.5, 139}},
        {"Munich-Tokyo past the antipode",
         "48.146N",
         "11.625E",
         {48.146, 11.625},
         "25000",
         {35.5, 139}},
    };
    for (const Case& c : cases) {
        PathRun run;
        DrawOver(run, Home(c.latitude, c.longitude, c.radiusKm, MAPTYPE_GREATCIRCLE), {c.target});
        const HomePath path = PathFromHome(c.home, c.target);
        ASSERT_FALSE(run.device.segments.empty()) << c.name;
        double farthestOnShortSide = 0;
        for (const auto& s : run.device.segments) {
            for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
                EXPECT_LE(OffSpoke(run.frame, path.shortBearingDeg, x, y), 1.5)
                    << c.name << ": " << x << "," << y;
                const double angle = path.shortBearingDeg * kPi / 180;
                const double along = (x - run.frame.m_nCenterX) * std::sin(angle) -
                                     (y - run.frame.m_nCenterY) * std::cos(angle);
                farthestOnShortSide = std::max(farthestOnShortSide, along);
            }
        }
        const double targetUnits =
            path.shortMiles() / run.frame.m_dRadiusMiles * run.frame.m_nPlotRadius;
        const double antipodeUnits =
            180 * kStatuteMilesPerDegree / run.frame.m_dRadiusMiles * run.frame.m_nPlotRadius;
        // Out to the target, and on to the antipode only with the ring past
        // it, where the last dash may fall a gap and a dash (7 + 7 units)
        // short of it.
        if (run.frame.m_dRadiusMiles > 180 * kStatuteMilesPerDegree) {
            EXPECT_NEAR(farthestOnShortSide, antipodeUnits, 15.5) << c.name;
        } else {
            EXPECT_NEAR(farthestOnShortSide, targetUnits, 1.5) << c.name;
        }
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

// A target on home, or a few metres from it (home moved onto a target),
// has no direction: its ring and "0.0° 0 km" sit on home, with no line out.
TEST(PathOverlay, TargetAtHomeIsMarkedOnHomeWithoutLines) {
    for (const int mapType : {MAPTYPE_GREATCIRCLE, MAPTYPE_MERCATOR}) {
        for (const LatLon target : {LatLon{35.5, 139}, LatLon{35.5005, 139.0004}}) {
            PathRun run;
            DrawOver(run, Home("35.5N", "139E", "16200", mapType), {target});
            EXPECT_TRUE(run.device.segments.empty()) << mapType;
            ASSERT_EQ(run.device.marks.size(), 1u);
            int homeX, homeY;
            if (mapType == MAPTYPE_GREATCIRCLE) {
                run.frame.ProjectGreatCircle(0, 0, homeX, homeY);
            } else {
                run.frame.ProjectPlate(139, 35.5, homeX, homeY);
            }
            EXPECT_NEAR(run.device.marks[0].x, homeX, 1) << mapType;
            EXPECT_NEAR(run.device.marks[0].y, homeY, 1) << mapType;
            ASSERT_EQ(run.device.texts.size(), 1u);
            EXPECT_EQ(run.device.texts[0].text, "0.0\u00b0 0 km");
        }
    }
}

// The window shows a path 2 px wide, its label in 9-point type or more. A
// printed page is no hairline: the pen is as wide in inches as the
// window's (2 px at 96 dpi), from the page's resolution (an A4 page at
// 100, 300 and 600 dpi), and the label at least 9 points high.
TEST(PathOverlay, PathsAreAsVisibleOnEveryDevice) {
    struct Case {
        View view;
        double dotsPerInch;
    };
    const Case cases[] = {
        {{false, 400, 450}, 96},   {{false, 1600, 1200}, 96}, {{true, 827, 1169}, 100},
        {{true, 2480, 3508}, 300}, {{true, 4960, 7016}, 600},
    };
    for (const Case& c : cases) {
        PathRun run;
        DrawOver(run, Home("48.146N", "11.625E", "16200", MAPTYPE_GREATCIRCLE), {{35.5, 139}},
                 c.view);
        ASSERT_EQ(run.device.penWidths.size(), 1u);
        EXPECT_GE(run.device.penWidths[0], 2 * c.dotsPerInch / 96) << c.view.width;
        ASSERT_EQ(run.device.fontSizes.size(), 1u);
        // Tenths of a point at 96 device units per inch: the height in
        // device units is |size| x 96 / 720.
        const double heightUnits = std::abs(run.device.fontSizes[0]) * 96.0 / 720;
        EXPECT_GE(heightUnits, 9.0 / 72 * c.dotsPerInch) << c.view.width;
    }
}

// Labels of nearby targets and of targets near the ring, at the default
// window size: no two overlap, and each lies inside the ring, off the
// bearing labels round it. The device's type is 12 units high in lines of
// 13, its figures 6 units wide.
TEST(PathOverlay, LabelsOverlapNeitherEachOtherNorTheBearingLabels) {
    PathRun run;
    // From Munich: New York, Newark and Boston close together; Tokyo,
    // Sydney (beyond the ring), and Honolulu close to the ring.
    DrawOver(
        run, Home("48.146N", "11.625E", "16200", MAPTYPE_GREATCIRCLE),
        {{40.7, -74}, {40.5, -75}, {42.4, -71}, {35.5, 139}, {-33.854, 151.208}, {21.3, -157.8}},
        {false, 400, 450});
    ASSERT_EQ(run.device.texts.size(), 6u);
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& t : run.device.texts) {
        const double halfWidth = 6.0 * static_cast<double>(t.text.size() - 1) / 2;
        boxes.push_back({t.x - halfWidth, static_cast<double>(t.y), t.x + halfWidth, t.y + 13.0});
    }
    const double ring = run.frame.m_nPlotRadius;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        for (const double x : {a.left, a.right}) {
            for (const double y : {a.top, a.bottom}) {
                EXPECT_LE(std::hypot(x - run.frame.m_nCenterX, y - run.frame.m_nCenterY), ring)
                    << run.device.texts[i].text;
            }
        }
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                         b.top < a.bottom)
                << run.device.texts[i].text << " over " << run.device.texts[j].text;
        }
    }
}

}  // namespace
