#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

const std::string kData = KARTOLA_TEST_DATA;
const std::string kSmallVec = kData + "/small.vec";

struct PassCase {
    const char* name;
    std::function<void(MapSettings&, FakeDeviceContext&)> setUp;
    std::string vectorPath = kSmallVec;
    int result = 0;
    std::vector<LatLon> paths = {};  // drawn over a pass that ran
};

struct PassRun {
    std::string log;
    int result;
    FakeDeviceContext device;
    MapFrame frame;
};

PassRun RunPass(const PassCase& c) {
    PassRun run;
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, "5000");
    c.setUp(settings, run.device);
    std::ostringstream log;
    LoggingDeviceContext logging(run.device, log);
    const MapRequest request = MapRequestFromSettings(settings);
    run.result = DrawMap(logging, request, CaptionFromSettings(settings), run.frame, c.vectorPath);
    if (run.result == 0) DrawPaths(logging, request, run.frame, c.paths);
    run.log = log.str();
    return run;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MapPassGolden : public testing::TestWithParam<PassCase> {};

// Golden device logs: the exact conversation of a pass with its device.
// KARTOLA_UPDATE_GOLDEN=1 rewrites them; read the diff before committing.
TEST_P(MapPassGolden, WritesTheExpectedDeviceLog) {
    const PassCase& c = GetParam();
    const PassRun run = RunPass(c);
    EXPECT_EQ(run.result, c.result);

    const std::string golden = kData + "/golden/" + c.name + ".log";
    if (std::getenv("KARTOLA_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << run.log;
    EXPECT_EQ(run.log, ReadFile(golden)) << "golden " << golden;

    // Nothing of the pass stays alive or selected, and the cursor is back.
    EXPECT_TRUE(run.device.alive.empty());
    EXPECT_EQ(run.device.selectedPen, FakeDeviceContext::kInitialPen);
    EXPECT_EQ(run.device.selectedFont, FakeDeviceContext::kInitialFont);
    EXPECT_EQ(run.device.cursor, FakeDeviceContext::kInitialCursor);
    EXPECT_EQ(run.device.cursorShowCount, 0);
}

void NoChange(MapSettings&, FakeDeviceContext&) {}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MapPassGolden,
    testing::Values(
        PassCase{"great_circle_800x600", NoChange},
        PassCase{"plate_800x600",
                 [](MapSettings& s, FakeDeviceContext&) {
                     s.m_nMapType = MAPTYPE_MERCATOR;
                     MapSettings::SetText(s.m_szRadius, "16200");
                 }},
        PassCase{"great_circle_page_4800x6600",
                 [](MapSettings&, FakeDeviceContext& d) {
                     d.printing = true;
                     d.horzRes = 4800;
                     d.vertRes = 6600;
                 }},
        PassCase{"plate_page_4800x6600",
                 [](MapSettings& s, FakeDeviceContext& d) {
                     s.m_nMapType = MAPTYPE_MERCATOR;
                     MapSettings::SetText(s.m_szRadius, "2000");
                     d.printing = true;
                     d.horzRes = 4800;
                     d.vertRes = 6600;
                 }},
        PassCase{"two_colour_thick", [](MapSettings&, FakeDeviceContext& d) { d.numColors = 2; }},
        PassCase{"layers_and_degrees_off",
                 [](MapSettings& s, FakeDeviceContext&) {
                     s.m_bContinents = s.m_bLakes = s.m_bBorders = s.m_bDegrees = 0;
                     s.m_bThickLines = 0;
                 }},
        PassCase{"click_stops_records",
                 [](MapSettings&, FakeDeviceContext& d) { d.clickAtPeek = {3}; }},
        PassCase{"metrics_fail_radius_50",
                 [](MapSettings& s, FakeDeviceContext& d) {
                     d.metricsFail = true;
                     MapSettings::SetText(s.m_szRadius, "50");
                 }},
        PassCase{"no_vector_file", NoChange, kData + "/missing.vec", 1},
        PassCase{"malformed_vector_file", NoChange, kData + "/malformed.vec"},
        // The map of great_circle_800x600 and over it the paths from
        // Greenwich to Munich (920 km, inside the 5000 km map) both ways.
        PassCase{"great_circle_800x600_path", NoChange, kSmallVec, 0, {{48.14666, 11.60833}}}),
    [](const testing::TestParamInfo<PassCase>& row) { return std::string(row.param.name); });

std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Black lettering changes one line of the great-circle log: the text colour
// the pass sets before the records. A map type other than 0 and 1 draws the
// great-circle map, so every other line is that map's.
TEST(MapPass, BlackLetteringAndMapTypeSevenChangeOnlyTheTextColour) {
    const PassRun run = RunPass({"", [](MapSettings& s, FakeDeviceContext&) {
                                     s.m_bRedLettering = 0;
                                     s.m_nMapType = 7;
                                 }});
    std::vector<std::string> expected = Lines(ReadFile(kData + "/golden/great_circle_800x600.log"));
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(expected[10], "SetTextColor #ff0000");
    expected[10] = "SetTextColor #000000";
    EXPECT_EQ(Lines(run.log), expected);
}

int CountLines(const std::string& log, const std::string& prefix) {
    int count = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0;
    return count;
}

TEST(MapPass, DefaultRadiusHasEightRingsAndThirtySixSpokesAndLabels) {
    const PassRun run = RunPass({"", [](MapSettings& s, FakeDeviceContext&) {
                                     MapSettings::SetText(s.m_szRadius, "16200.0");
                                 }});
    EXPECT_EQ(CountLines(run.log, "Arc "), 8);
    EXPECT_NE(run.log.find("TextOut 300 "), std::string::npos);
    EXPECT_NE(run.log.find("\"16000km\""), std::string::npos);
    EXPECT_EQ(run.log.find("\"18000km\""), std::string::npos);
    // 36 bearing labels + 8 ring labels + 3 caption lines.
    EXPECT_EQ(CountLines(run.log, "TextOut "), 36 + 8 + 3);
}

TEST(MapPass, PlateGraticuleHasItsLinesAndLabels) {
    const PassRun tenDegrees = RunPass({"", [](MapSettings& s, FakeDeviceContext&) {
                                            s.m_nMapType = MAPTYPE_MERCATOR;
                                            s.m_bContinents = s.m_bLakes = s.m_bBorders = 0;
                                            MapSettings::SetText(s.m_szRadius, "16200");
                                        }});
    // 37 meridians and 19 parallels; records: x, c (count 1), Q.
    EXPECT_EQ(CountLines(tenDegrees.log, "TextOut "), 36 + 18);
    EXPECT_EQ(CountLines(tenDegrees.log, "MoveTo "), 37 + 19 + 3);

    const PassRun fiveDegrees = RunPass({"", [](MapSettings& s, FakeDeviceContext&) {
                                             s.m_nMapType = MAPTYPE_MERCATOR;
                                             MapSettings::SetText(s.m_szRadius, "2000");
                                         }});
    EXPECT_EQ(CountLines(fiveDegrees.log, "TextOut "), 72 + 36);
}

// The caption's first line on a printed page, below the map's square: four
// normal lines (13 units on this device) on paper that holds the upright
// layout, one where the map shrinks to fit (landscape), so that the caption
// follows the map instead of the bottom edge. Either way it ends on the page.
TEST(MapPass, PrintedCaptionFollowsTheMap) {
    struct Row {
        int width, height, gapLines;
    } const rows[] = {{4800, 6600, 4}, {6600, 4800, 1}, {4800, 5000, 1}};
    for (const Row& row : rows) {
        const PassRun run = RunPass({"", [&row](MapSettings&, FakeDeviceContext& d) {
                                         d.printing = true;
                                         d.horzRes = row.width;
                                         d.vertRes = row.height;
                                     }});
        int x = 0, y = 0, lastY = 0;
        const std::string name = "\"Greenwich, London\"";
        const std::size_t at = run.log.find(" " + name);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(
            std::sscanf(run.log.c_str() + run.log.rfind("TextOut ", at), "TextOut %d %d", &x, &y),
            2);
        ASSERT_EQ(
            std::sscanf(run.log.c_str() + run.log.rfind("TextOut "), "TextOut %d %d", &x, &lastY),
            2);
        const int mapBottom = run.frame.m_nPrintOffset + 2 * run.frame.m_nCenterY;
        EXPECT_EQ(y - mapBottom, row.gapLines * 13) << row.width << "x" << row.height;
        EXPECT_LE(lastY + 13, row.height) << row.width << "x" << row.height;
    }
}

TEST(MapPass, HugeRadiusStillEndsWithBoundedRings) {
    const PassRun run = RunPass({"", [](MapSettings& s, FakeDeviceContext&) {
                                     MapSettings::SetText(s.m_szRadius, "1e999");
                                 }});
    EXPECT_EQ(CountLines(run.log, "Arc "), 50);
}

TEST(MapPass, TinyAndHugeDevicesFinish) {
    for (const CRect client : {CRect{0, 0, 1, 1}, CRect{0, 0, 30000, 30000}, CRect{0, 0, 0, 0}}) {
        const PassRun run =
            RunPass({"", [client](MapSettings&, FakeDeviceContext& d) { d.client = client; }});
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(CountLines(run.log, "Arc "), 5);
    }
}

// Inputs that once could hang or overflow a pass: each must finish with
// every object released.
TEST(MapPass, EndsWhateverTheInputs) {
    const PassCase cases[] = {
        {"promised_two_billion_points", NoChange, kData + "/promises.vec"},
        {"coordinates_of_1e300_on_the_plate",
         [](MapSettings& s, FakeDeviceContext&) {
             s.m_nMapType = MAPTYPE_MERCATOR;
             MapSettings::SetText(s.m_szRadius, "100");
         },
         kData + "/promises.vec"},
        {"label_unit_beyond_the_plot_radius",
         [](MapSettings&, FakeDeviceContext& d) { d.metrics.tmAveCharWidth = 100; }},
        {"non_finite_home",
         [](MapSettings& s, FakeDeviceContext&) {
             MapSettings::SetText(s.m_szLatitude, "1e999");
             MapSettings::SetText(s.m_szLongitude, "-inf");
             MapSettings::SetText(s.m_szRadius, "nan");
         }},
    };
    for (const PassCase& c : cases) {
        const PassRun run = RunPass(c);
        EXPECT_EQ(run.result, 0) << c.name;
        EXPECT_TRUE(run.device.alive.empty()) << c.name;
        EXPECT_EQ(run.device.cursorShowCount, 0) << c.name;
    }
}

// Before, a record was always drawn to its last point, so that one record
// of millions of points kept a click, Exit or Cancel waiting for all of them.
TEST(MapPass, StopsInsideALongRecordWhenTheDeviceAsks) {
    constexpr int kPoints = 200000;
    const std::string path = testing::TempDir() + "kartola-long-record.vec";
    {
        std::ofstream out(path);
        out << "1 C " << kPoints << '\n';
        for (int i = 0; i < kPoints; ++i) out << i % 360 - 180 << ' ' << i % 160 - 80 << '\n';
    }
    for (int abortAt : {0, 1, 3}) {
        const PassRun run = RunPass(
            {"", [abortAt](MapSettings&, FakeDeviceContext& d) { d.abortAtQuery = abortAt; },
             path});
        const int lines = CountLines(run.log, "LineTo ") + CountLines(run.log, "SetPixel ");
        if (abortAt == 0) {
            EXPECT_GE(lines, kPoints - 1);  // every point
        } else {
            EXPECT_LT(lines, abortAt * 4096 + 36) << abortAt;
        }
        EXPECT_EQ(CountLines(run.log, "Arc "), 5) << abortAt;      // the overlays are still drawn
        EXPECT_EQ(run.log.find("QueryAbort"), std::string::npos);  // never in the log
        EXPECT_TRUE(run.device.alive.empty()) << abortAt;
    }
    std::remove(path.c_str());
}

TEST(MapPass, PlotRadiusMirroredByAHugeLabelUnitStillDrawsRings) {
    const PassRun run =
        RunPass({"", [](MapSettings&, FakeDeviceContext& d) { d.metrics.tmAveCharWidth = 100; }});
    // A variable-pitch width of 100 gives a label unit of 180; the band of
    // three takes the plot radius of 300 through the centre.
    EXPECT_EQ(run.frame.m_nPlotRadius, -240);
    EXPECT_EQ(CountLines(run.log, "Arc "), 5);
}

}  // namespace
