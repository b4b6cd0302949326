/*
 * Draws whole labelled maps on a fake device and judges the labels from the log of device calls.
 * RunLabels makes the drawing, and TextsOf reads the log back into texts with their boxes, fonts
 * and colours. The layout tests then compare those boxes with the map's edge, with each other and
 * with the map's other texts, and use the inverse projection to check the grid names. Two further
 * tests cover a map without labels and the colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/Maidenhead.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "render/LabelPlacer.h"
#include "render/MapLabels.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

const std::string kSmallVec = std::string(KARTOLA_TEST_DATA) + "/small.vec";

// Reads the label files once, on first use, and shares them between the tests. The checks are the
// non-fatal kind because a fatal one returns without a value, which this lambda cannot do.
const MapLabelData& ShippedLabels() {
    static const MapLabelData labels = [] {
        MapLabelData data;
        std::string why;
        EXPECT_TRUE(ReadLabelPointFile(KARTOLA_COUNTRY_LABELS, data.countries, why)) << why;
        EXPECT_TRUE(ReadLabelPointFile(KARTOLA_PREFIX_LABELS, data.prefixes, why)) << why;
        return data;
    }();
    return labels;
}

struct LabelCase {
    const char* name;
    int width;
    int height;
    const char* home;  // "LAT LON", as the settings hold it
    const char* radiusKm;
    bool plate;
    bool printing = false;
    std::vector<LatLon> paths = {};
};

// A text the log shows drawn: its box from the measurement the pass made of
// it, and whether it is one of the labels (drawn in the labels' font).
struct DrawnText {
    // Keeps the quotes of the log line around it.
    std::string text;
    LabelBox box;
    bool label;
    std::string colour;
};

struct LabelRun {
    std::string log;
    MapFrame frame;
    MapRequest request;
    std::vector<DrawnText> texts;
};

// Reads the log back: the last font made is the labels'; every text drawn
// was measured just before (the pass notes the other texts' boxes that way,
// and measures the labels before it places them).
std::vector<DrawnText> TextsOf(const std::string& log) {
    // Font, colour and alignment are device state, so the last value seen holds for each text
    // until another call changes it.
    std::string lastFont, selected, currentColour;
    // A text measured twice keeps its latest size, which is why the measurement has to come right
    // before the drawing.
    std::map<std::string, std::pair<int, int>> extents;  // by the quoted text
    bool centred = false;
    std::vector<std::pair<std::string, DrawnText>> drawn;  // with its font
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string operation, first;
        words >> operation >> first;
        // First and last quote, so that a quote inside the text does not cut it short. A line
        // without quotes finds the same end value for both and gives an empty text.
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        const std::string quoted = open < close ? line.substr(open, close - open + 1) : "";
        if (operation == "CreatePointFont") lastFont = first;
        // Selecting an object that is not a font has to leave the current font as it is.
        if (operation == "SelectObject" && first.rfind("font", 0) == 0) selected = first;
        if (operation == "SetTextAlign") centred = first == "TA_CENTER";
        if (operation == "SetTextColor") currentColour = first;
        if (operation == "GetTextExtent") {
            std::istringstream size(line.substr(close + 1));
            int cx, cy;
            size >> cx >> cy;
            extents[quoted] = {cx, cy};
        }
        if (operation == "TextOut") {
            // Without labels the pass measures nothing: no box to note.
            const auto size = extents.count(quoted) ? extents[quoted] : std::pair{0, 0};
            const int x = std::stoi(first);
            int y;
            words >> y;
            // Centred text is logged by its middle: at x = 400 and 51 units wide it starts at 400
            // - 25 = 375 and ends at 426.
            const int left = centred ? x - size.first / 2 : x;
            drawn.push_back(
                {selected,
                 {quoted, {left, y, left + size.first, y + size.second}, false, currentColour}});
        }
    }
    std::vector<DrawnText> texts;
    for (auto& [fontName, shown] : drawn) {
        // Can only be settled after the whole log is read, because until then a later font might
        // still be made.
        shown.label = fontName == lastFont;
        texts.push_back(shown);
    }
    return texts;
}

// Draws one case and returns everything the checks need, including the frame as the pass left it,
// which Inside and the inverse projection rely on. The default of -1 colours gives a colour
// device, and 2 gives the black one.
LabelRun RunLabels(const LabelCase& c, bool countries, bool prefixes, bool grid,
                   int numColors = -1) {
    LabelRun run;
    FakeDeviceContext device;
    device.numColors = numColors;
    // Client area and device resolution get the same size, so one case describes a window or a
    // printed page alike.
    device.client = {0, 0, c.width, c.height};
    device.horzRes = c.width;
    device.vertRes = c.height;
    device.printing = c.printing;
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, c.radiusKm);
    std::istringstream home(c.home);
    std::string lat, lon;
    home >> lat >> lon;
    MapSettings::SetText(settings.m_szLatitude, lat.c_str());
    MapSettings::SetText(settings.m_szLongitude, lon.c_str());
    settings.m_nMapType = c.plate ? MAPTYPE_MERCATOR : MAPTYPE_GREATCIRCLE;
    run.request = MapRequestFromSettings(settings);
    // The label switches are set on the finished request, so they replace whatever the settings
    // gave.
    run.request.countryLabels = countries;
    run.request.prefixLabels = prefixes;
    run.request.maidenheadGrid = grid;
    std::ostringstream log;
    LoggingDeviceContext logging(device, log);
    DrawLabelledMap(logging, run.request, CaptionFromSettings(settings), run.frame, kSmallVec,
                    c.paths, ShippedLabels());
    run.log = log.str();
    run.texts = TextsOf(run.log);
    // Whatever the pass creates on the device has to be released by the time it returns.
    EXPECT_TRUE(device.alive.empty()) << c.name;
    return run;
}

bool Inside(const LabelRun& run, const LabelBox& box) {
    if (run.request.mapType == MapType::Plate) {
        int left, top, right, bottom;
        run.frame.ProjectPlate(-180, 90, left, top);
        run.frame.ProjectPlate(180, -90, right, bottom);
        // A zoomed plate projects the world's edges beyond the drawing area, so each limit is the
        // nearer of the world's edge and the area's, which is twice the centre.
        return box.left >= std::max(left, 0) && box.top >= std::max(top, 0) &&
               box.right <= std::min(right, 2 * run.frame.m_nCenterX) &&
               box.bottom <= std::min(bottom, 2 * run.frame.m_nCenterY);
    }
    const double cx = run.frame.m_nCenterX;
    // Great-circle points are drawn with the print offset added to y, so the circle to test
    // against is moved down by the same amount.
    const double cy = run.frame.m_nCenterY + run.frame.m_nPrintOffset;
    const double r = std::abs(run.frame.m_nPlotRadius);
    // A circle is convex, so when the four corners lie inside it the whole box does.
    for (const int x : {box.left, box.right}) {
        for (const int y : {box.top, box.bottom}) {
            if (std::hypot(x - cx, y - cy) > r) return false;
        }
    }
    return true;
}

class MapLabelsLayout : public testing::TestWithParam<LabelCase> {};

// Texts in the labels' font are sorted from the rest, and labels may touch neither each other nor
// the others, such as the caption.
TEST_P(MapLabelsLayout, LabelsStayInsideTheMapClearOfEachOtherAndOfTheMapsTexts) {
    const LabelCase& c = GetParam();
    const LabelRun run = RunLabels(c, true, true, true);
    std::vector<LabelBox> labels, reserved;
    for (const DrawnText& text : run.texts) (text.label ? labels : reserved).push_back(text.box);
    // Without a minimum the overlap checks would pass on a map that drew no labels.
    ASSERT_GT(labels.size(), 5u) << c.name;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(Inside(run, labels[i])) << c.name << " label " << i;
        // Starting after i compares each pair once and no label with itself.
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].Overlaps(labels[j])) << c.name << " labels " << i << ", " << j;
        for (const LabelBox& box : reserved)
            EXPECT_FALSE(labels[i].Overlaps(box)) << c.name << " label " << i << " on a text";
    }
    // The same request draws the same picture, call for call.
    EXPECT_EQ(run.log, RunLabels(c, true, true, true).log) << c.name;
}

// Every grid label names the field or square its box stands in.
TEST_P(MapLabelsLayout, GridLabelsNameTheCellTheyStandIn) {
    const LabelCase& c = GetParam();
    // With countries and prefixes off, the grid names are the only texts left in the labels' font.
    const LabelRun run = RunLabels(c, false, false, true);
    int grid = 0;
    for (const DrawnText& text : run.texts) {
        if (!text.label) continue;
        ++grid;
        const auto at =
            UnprojectMap(run.frame, run.request.mapType, (text.box.left + text.box.right) / 2,
                         (text.box.top + text.box.bottom) / 2);
        ASSERT_TRUE(at) << c.name << " " << text.text;
        const std::string name = text.text.substr(1, text.text.size() - 2);  // unquoted
        // LocatorOf gives six characters, and only as many as the label shows are compared: two
        // for a field such as JN, four for a square such as JN58.
        EXPECT_EQ(LocatorOf(*at).substr(0, name.size()), name) << c.name;
    }
    EXPECT_GT(grid, 0) << c.name;
}

// The homes near the pole and near 180 degrees put the places where meridians crowd together or
// longitude wraps inside the map. One case adds paths, and one prints.
INSTANTIATE_TEST_SUITE_P(
    SizesHomesAndMaps, MapLabelsLayout,
    testing::Values(LabelCase{"LondonWorld800x600", 800, 600, "51.5 -0.1", "20000", false},
                    LabelCase{"SydneyFar1778",
                              1778,
                              1778,
                              "-33.9 151.2",
                              "8000",
                              false,
                              false,
                              {{40.7, -74.0}, {51.5, -0.1}}},
                    LabelCase{"NearPoleSquares", 900, 900, "89 10", "1500", false},
                    LabelCase{"FijiNarrow300x500", 300, 500, "-17.8 178", "20000", false},
                    LabelCase{"PrintedPage", 4800, 6800, "48.2 16.4", "12000", false, true},
                    LabelCase{"Plate800x600", 800, 600, "51.5 -0.1", "20000", true},
                    LabelCase{"PlateZoomedFiji", 1000, 500, "-17.8 178", "3000", true}),
    [](const testing::TestParamInfo<LabelCase>& test) { return std::string(test.param.name); });

// Only the resolution is set on the second device, so the logs match only while the fake's own
// client area draws like the 800 x 600 one of the labelled run.
TEST(MapLabels, WithNoneAskedThePassIsThePathsPassCallForCall) {
    const LabelCase c{"Plain", 800, 600, "51.5 -0.1", "20000", false, false, {{40.7, -74.0}}};
    const LabelRun labelled = RunLabels(c, false, false, false);
    FakeDeviceContext device;
    device.horzRes = 800;
    device.vertRes = 600;
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, "20000");
    MapSettings::SetText(settings.m_szLatitude, "51.5");
    MapSettings::SetText(settings.m_szLongitude, "-0.1");
    std::ostringstream log;
    LoggingDeviceContext logging(device, log);
    MapFrame frame;
    DrawMapWithPaths(logging, MapRequestFromSettings(settings), CaptionFromSettings(settings),
                     frame, kSmallVec, c.paths);
    EXPECT_EQ(labelled.log, log.str());
    // A map without labels measures no text at all, which is why TextsOf accepts texts of unknown
    // size.
    EXPECT_EQ(labelled.log.find("GetTextExtent"), std::string::npos);
}

// Country names in the lettering colour (red by default), prefixes and the
// grid in theirs; on a two-colour device all black.
TEST(MapLabels, EachKindInItsColourAndAllBlackInMono) {
    const LabelCase c{"Colours", 800, 600, "51.5 -0.1", "20000", false};
    for (const int numColors : {-1, 2}) {
        std::set<std::string> colours;
        for (const DrawnText& text : RunLabels(c, true, true, true, numColors).texts)
            if (text.label) colours.insert(text.colour);
        // Comparing whole sets fails on a colour too many and also on a kind of label that was
        // never drawn.
        const std::set<std::string> expected =
            numColors == 2 ? std::set<std::string>{"#000000"}
                           : std::set<std::string>{"#ff0000", "#0060a0", "#960096"};
        EXPECT_EQ(colours, expected);
    }
}

}  // namespace
