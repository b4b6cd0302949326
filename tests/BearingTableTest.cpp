#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDeviceContext.h"
#include "render/BearingTable.h"

namespace {

BearingTableRow Row(const char* name, double shortBearingDeg, const char* entity = "") {
    BearingTableRow row;
    row.name = name;
    row.entity = entity;
    row.locator = "JN58td";
    row.shortBearingDeg = shortBearingDeg;
    row.longBearingDeg = shortBearingDeg + 180;
    row.shortKm = 1234.56;
    return row;
}

std::vector<std::string> Names(const BearingTable& table) {
    std::vector<std::string> names;
    for (const BearingTableRow& row : table.rows) names.push_back(row.name);
    return names;
}

TEST(BearingTable, SortsByTheBearingAsPrintedThenByName) {
    // 359.96 prints as 0.0 and ties with 0.04, as 90.04 does with 90: ties
    // go by name.
    BearingTable table{{Row("X", 90), Row("Z", 359.96), Row("W", 90.04), Row("Y", 0.04)}};
    SortBearingTable(table);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Y", "Z", "W", "X"}));
    table.order = TableOrder::Name;
    SortBearingTable(table);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"W", "X", "Y", "Z"}));
}

TEST(BearingTable, WritesFixedColumnsInTheUnitCutByCharacters) {
    BearingTable table{{Row("Zürich Sender lang", 12.34, "Switzerland"), Row("9H", 169.4)}};
    table.rows[0].cqZone = 14;
    table.rows[0].ituZone = 28;
    table.unit = DistanceUnit::NauticalMile;
    const std::vector<std::string> lines = BearingTableLines(table);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Name         Entity                   Locator      SP     LP      nmi  CQ ITU");
    // 12 characters of the name, its "ü" two bytes; 1234.56 km is 666.6 nmi.
    EXPECT_EQ(lines[1],
              "Zürich Sende Switzerland              JN58td     12.3  192.3    666.6  14  28");
    EXPECT_EQ(lines[2], "9H                                    JN58td    169.4  349.4    666.6");
}

// With magnetic bearings the table gains the magnetic short path, true less
// the declination, and the room kept beside a map grows with it.
TEST(BearingTable, MagneticBearingsAddAColumnAndItsRoom) {
    BearingTable table{{Row("9H", 169.4), Row("N", 2)}};
    const std::vector<std::string> trueOnly = BearingTableLines(table);
    table.declinationDeg = 4.4;
    const std::vector<std::string> lines = BearingTableLines(table);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], trueOnly[0] + "    MSP");
    EXPECT_EQ(
        lines[1],
        "9H                                    JN58td    169.4  349.4   1234.6          165.0");
    EXPECT_EQ(
        lines[2],
        "N                                     JN58td      2.0  182.0   1234.6          357.6");
    EXPECT_GT(BearingTableReservedWidth(100, lines), BearingTableReservedWidth(100, trueOnly));
}

// A device of pages: each StartPage is counted, and the lines drawn are kept.
class PagedDevice : public FakeDeviceContext {
public:
    int pages = 1;
    std::vector<std::pair<int, std::string>> drawn;  // page, text
    bool StartPage() override { return ++pages > 0; }
    void TextOut(int, int, const char* text, int length) override {
        drawn.emplace_back(pages, std::string(text, static_cast<std::size_t>(length)));
    }
};

TEST(BearingTable, GoesOnOverPagesEachHeadedAgain) {
    std::vector<std::string> lines = {"header"};
    for (int i = 0; i < 10; ++i) lines.push_back("row " + std::to_string(i));
    PagedDevice device;
    device.metrics.tmHeight = 10;
    device.metrics.tmExternalLeading = 0;
    // Four lines beside the map, then pages of five: a header and four rows.
    DrawBearingTable(device, lines, CRect{100, 0, 200, 40}, 200, 50, 10);
    EXPECT_EQ(device.pages, 3);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "header"}, {1, "row 0"}, {1, "row 1"}, {1, "row 2"}, {2, "header"},
        {2, "row 3"},  {2, "row 4"}, {2, "row 5"}, {2, "row 6"}, {3, "header"},
        {3, "row 7"},  {3, "row 8"}, {3, "row 9"}};
    EXPECT_EQ(device.drawn, expected);
    EXPECT_EQ(device.selectedFont, FakeDeviceContext::kInitialFont);
}

TEST(BearingTable, StopsOnADeviceOfOnePage) {
    FakeDeviceContext device;
    DrawBearingTable(device, {"header", "row"}, CRect{}, 200, 50, 10);
    EXPECT_EQ(device.selectedFont, FakeDeviceContext::kInitialFont);
}

}  // namespace
