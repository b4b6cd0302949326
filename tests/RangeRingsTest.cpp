#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDeviceContext.h"
#include "device/LoggingDeviceContext.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

const std::string kSmallVec = std::string(KARTOLA_TEST_DATA) + "/small.vec";

struct RingCase {
    DistanceUnit unit;
    const char* radiusKm;
    double step;  // 0: automatic
    int count;    // 0: to the edge
    int rings;    // drawn
    const char* lastLabel;
};

struct Ring {
    int deviceRadius;
    double labelled;  // the label's figure, in the unit
    std::string unit;
};

struct RingRun {
    std::vector<Ring> rings;
    MapFrame frame;
    std::string log;
};

// One pass over the default settings at the radius, and the rings it drew,
// read back from its device log: the arcs and, in the same order, their
// labels.
RingRun DrawRings(const RingCase& c) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szRadius, c.radiusKm);
    MapRequest request = MapRequestFromSettings(settings);
    request.distanceUnit = c.unit;
    request.ringStep = c.step;
    request.ringCount = c.count;
    FakeDeviceContext device;
    std::ostringstream log;
    LoggingDeviceContext logging(device, log);
    RingRun run;
    EXPECT_EQ(DrawMap(logging, request, CaptionFromSettings(settings), run.frame, kSmallVec), 0);
    run.log = log.str();

    std::vector<int> radii;
    std::istringstream lines(run.log);
    std::size_t labels = 0;
    for (std::string line; std::getline(lines, line);) {
        int left = 0, top = 0, right = 0;
        if (std::sscanf(line.c_str(), "Arc %d %d %d", &left, &top, &right) == 3) {
            radii.push_back((right - left) / 2);
            continue;
        }
        const std::size_t quote = line.find('"');
        if (!line.starts_with("TextOut ") || quote == std::string::npos) continue;
        const std::string text = line.substr(quote + 1, line.size() - quote - 2);
        const std::size_t figureEnd = text.find_first_not_of("0123456789.");
        const std::string unit = figureEnd == std::string::npos ? "" : text.substr(figureEnd);
        if (figureEnd == 0 || !DistanceUnitNamed(unit) || labels >= radii.size()) continue;
        run.rings.push_back({radii[labels++], std::stod(text.substr(0, figureEnd)), unit});
    }
    EXPECT_EQ(labels, radii.size()) << "every ring has its label";
    return run;
}

class RingTable : public testing::TestWithParam<RingCase> {};

// Each ring's label reads the distance of its circle: the label's figure,
// converted exactly, on the map's scale gives the circle's device radius
// (truncated). The rings are evenly spaced by the step, the last within
// the map's edge.
TEST_P(RingTable, LabelsReadTheirCirclesAndStopAtTheEdge) {
    const RingCase& c = GetParam();
    const RingRun run = DrawRings(c);
    const std::string where = std::string(UnitName(c.unit)) + " " + c.radiusKm;
    ASSERT_EQ(static_cast<int>(run.rings.size()), c.rings) << where;
    if (c.rings == 0) return;
    const double radiusKm = run.frame.m_dRadiusMiles * 1.609344;
    const double step = run.rings[0].labelled;
    for (std::size_t n = 0; n < run.rings.size(); ++n) {
        const Ring& ring = run.rings[n];
        EXPECT_EQ(ring.unit, UnitName(c.unit)) << where;
        EXPECT_NEAR(ring.labelled, step * static_cast<double>(n + 1), 1e-9) << where;
        const double ringKm = ring.labelled * KmPerUnit(c.unit);
        EXPECT_LE(ringKm, radiusKm + 1) << where;
        EXPECT_NEAR(ring.deviceRadius, ringKm / radiusKm * run.frame.m_nPlotRadius, 1) << where;
    }
    std::ostringstream last;
    last << run.rings.back().labelled << UnitName(c.unit);
    EXPECT_EQ(last.str(), c.lastLabel) << where;
}

using enum DistanceUnit;

// Automatic spacing takes the round step for the radius in the unit: 50,
// 100, 200, 500, 1000 and 2000 from 500, 1000, 2000, 4000 and 10000 units.
INSTANTIATE_TEST_SUITE_P(Automatic, RingTable,
                         testing::Values(RingCase{Km, "100", 0, 0, 2, "100km"},
                                         RingCase{Km, "1000", 0, 0, 5, "1000km"},
                                         RingCase{Km, "5000", 0, 0, 5, "5000km"},
                                         RingCase{Km, "20000", 0, 0, 10, "20000km"},
                                         // 62.1 mi, 621.4 mi, 3106.9 mi, 12427.4 mi
                                         RingCase{Mile, "100", 0, 0, 1, "50mi"},
                                         RingCase{Mile, "1000", 0, 0, 6, "600mi"},
                                         RingCase{Mile, "5000", 0, 0, 6, "3000mi"},
                                         RingCase{Mile, "20000", 0, 0, 6, "12000mi"},
                                         // 54.0 nmi, 1079.9 nmi, 5399.6 nmi, 10799.1 nmi
                                         RingCase{NauticalMile, "100", 0, 0, 1, "50nmi"},
                                         RingCase{NauticalMile, "2000", 0, 0, 5, "1000nmi"},
                                         RingCase{NauticalMile, "10000", 0, 0, 5, "5000nmi"},
                                         RingCase{NauticalMile, "20000", 0, 0, 5, "10000nmi"}));

// A step and a count of the user's: a fraction of a unit, a step wider
// than the map (no ring), a count short of the edge and one beyond it.
INSTANTIATE_TEST_SUITE_P(Given, RingTable,
                         testing::Values(RingCase{Mile, "1000", 250, 0, 2, "500mi"},
                                         RingCase{Km, "10", 2.5, 0, 40, "100km"},
                                         RingCase{NauticalMile, "500", 25.5, 0, 10, "255nmi"},
                                         RingCase{Km, "5000", 6000, 0, 0, ""},
                                         RingCase{Km, "5000", 0, 3, 3, "3000km"},
                                         RingCase{Mile, "5000", 0, 50, 6, "3000mi"},
                                         RingCase{NauticalMile, "20000", 100, 7, 7, "700nmi"}));

// A step too fine to read still ends: the rings from home out to the
// thousandth are drawn, and the frame says more would have fitted.
TEST(RangeRings, AStepOfAMetreOnTheWholeEarthDrawsTheFirstThousand) {
    const RingRun run = DrawRings({Km, "20000", 0.001, 0, 1000, "1km"});
    EXPECT_EQ(run.rings.size(), 1000u);
    EXPECT_TRUE(run.frame.m_rings.capped);
    EXPECT_FALSE(DrawRings({Km, "20000", 0, 0, 10, ""}).frame.m_rings.capped);
}

// Without a ring on the map the spokes start at home instead of beyond the
// edge: the 32 that start at the first ring on other maps (all but north,
// east, south and west) move to home.
TEST(RangeRings, SpokesStartAtHomeWhenNoRingFits) {
    const auto movesToHome = [](const RingCase& c) {
        const RingRun run = DrawRings(c);
        const std::string home = "MoveTo " + std::to_string(run.frame.m_nCenterX) + " " +
                                 std::to_string(run.frame.m_nCenterY);
        std::istringstream lines(run.log);
        int moves = 0;
        for (std::string line; std::getline(lines, line);) moves += line == home ? 1 : 0;
        return moves;
    };
    EXPECT_EQ(movesToHome({Km, "5000", 6000, 0, 0, ""}) - movesToHome({Km, "5000", 0, 0, 5, ""}),
              32);
}

}  // namespace
