#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/LabelPlacer.h"

namespace {

LabelArea Rectangle(int width, int height) {
    LabelArea area;
    area.rectangle = {0, 0, width, height};
    return area;
}

LabelCandidate Label(const char* text, DevicePoint point, int rank = 1, int group = 0) {
    LabelCandidate label;
    label.text = text;
    label.point = point;
    label.width = 40;
    label.height = 10;
    label.rank = rank;
    label.group = group;
    return label;
}

std::vector<std::string> PlacedTexts(const std::vector<LabelCandidate>& candidates,
                                     const std::vector<PlacedLabel>& placed) {
    std::vector<std::string> texts;
    for (const PlacedLabel& label : placed) texts.push_back(candidates[label.candidate].text);
    return texts;
}

// Labels on one point: the first by priority takes the point, the next
// the first free place round it (to the right), and so on; one with no
// free place left is dropped.
TEST(LabelPlacer, CrowdedLabelsTakeThePlacesRoundTheirPointInTurnAndTheRestAreDropped) {
    LabelPlacer placer(Rectangle(1000, 1000), 1000, 1000);
    std::vector<LabelCandidate> candidates;
    for (int i = 0; i < 12; ++i)
        candidates.push_back(
            Label(std::string(1, static_cast<char>('a' + i)).c_str(), {500, 500}, 12 - i));
    const std::vector<PlacedLabel> placed = placer.PlaceAll(candidates);
    ASSERT_EQ(placed.size(), 9u);
    EXPECT_EQ(candidates[placed[0].candidate].text, "l");  // rank 1
    EXPECT_EQ(placed[0].box.left, 480);
    EXPECT_EQ(placed[0].box.top, 495);
    EXPECT_EQ(placed[1].box.left, 522);  // to the right, a quarter line clear
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].box.Overlaps(placed[j].box)) << i << ' ' << j;
    }
}

TEST(LabelPlacer, OrderIsGroupThenRankThenTextWhateverTheOrderGiven) {
    std::vector<LabelCandidate> candidates = {Label("b", {100, 100}, 2),
                                              Label("z", {100, 100}, 1, 1),
                                              Label("a", {100, 100}, 2), Label("c", {100, 100}, 1)};
    LabelPlacer placer(Rectangle(1000, 1000), 1000, 1000);
    EXPECT_EQ(PlacedTexts(candidates, placer.PlaceAll(candidates)),
              (std::vector<std::string>{"c", "a", "b", "z"}));
}

struct EdgeCase {
    const char* name;
    LabelArea area;
    DevicePoint point;
    bool placed;
};

class LabelPlacerEdges : public testing::TestWithParam<EdgeCase> {};

// A label is placed only wholly inside the area: moved in from an edge by
// one of its places, dropped where none is inside.
TEST_P(LabelPlacerEdges, PlacesOnlyInsideTheArea) {
    const EdgeCase& c = GetParam();
    LabelPlacer placer(c.area, 1000, 1000);
    const std::vector<LabelCandidate> candidates = {Label("x", c.point)};
    const std::vector<PlacedLabel> placed = placer.PlaceAll(candidates);
    ASSERT_EQ(placed.size(), c.placed ? 1u : 0u) << c.name;
    if (c.placed) {
        EXPECT_TRUE(c.area.Holds(placed[0].box)) << c.name;
    }
}

LabelArea Disc() {
    LabelArea area;
    area.disc = true;
    area.centre = {500, 500};
    area.radius = 300;
    area.rectangle = {0, 0, 1000, 1000};
    return area;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPlacerEdges,
    testing::Values(EdgeCase{"InsideRectangle", Rectangle(1000, 1000), {500, 500}, true},
                    EdgeCase{"LeftEdgeMovesRight", Rectangle(1000, 1000), {5, 500}, true},
                    EdgeCase{"OffTheRectangle", Rectangle(1000, 1000), {-100, 500}, false},
                    EdgeCase{
                        "FarOffTheDevice", Rectangle(1000, 1000), {2000000000, -2000000000}, false},
                    EdgeCase{"DiscCentre", Disc(), {500, 500}, true},
                    EdgeCase{"DiscRimMovesIn", Disc(), {790, 500}, true},
                    EdgeCase{"OutsideTheDisc", Disc(), {900, 900}, false},
                    EdgeCase{"BeyondTheRimByMoreThanALabel", Disc(), {850, 500}, false}),
    [](const testing::TestParamInfo<EdgeCase>& test) { return std::string(test.param.name); });

// Reserved boxes are kept clear, and a label that would cover one moves.
TEST(LabelPlacer, KeepsClearOfReservedBoxesAndOfWhatTheCallerRefuses) {
    LabelPlacer placer(Rectangle(1000, 1000), 1000, 1000);
    placer.Reserve({470, 490, 530, 501});
    std::vector<LabelCandidate> candidates = {Label("x", {500, 500})};
    candidates[0].accepts = [](const LabelBox& box) { return box.top > 500; };
    const std::vector<PlacedLabel> placed = placer.PlaceAll(candidates);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].box.top, 507);  // below, the first place clear of both
}

}  // namespace
