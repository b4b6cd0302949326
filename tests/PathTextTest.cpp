#include <gtest/gtest.h>

#include "geo/PathText.h"

namespace {

constexpr LatLon kJfk{40.6, -73.8};
constexpr LatLon kLhr{51.6, -0.5};

TEST(PathText, LabelGivesShortPathBearingAndDistance) {
    EXPECT_EQ(PathLabel(PathFromHome(kJfk, kLhr)), "51.2\u00b0 5552 km");
}

TEST(PathText, ReadoutGivesPlaceLocatorAndBothPaths) {
    EXPECT_EQ(PositionReadout(kJfk, kLhr),
              "51:36.000N 0:30.000W IO91so\n"
              "Short path 51.2\u00b0 5552 km (3450 mi)\n"
              "Long path 231.2\u00b0 34433 km (21395 mi)");
}

TEST(PathText, ReadoutAtHomeSaysNorthAndNoDistance) {
    EXPECT_EQ(PositionReadout(kJfk, kJfk),
              "40:36.000N 73:48.000W FN30co\n"
              "Short path 0.0\u00b0 0 km (0 mi)\n"
              "Long path 180.0\u00b0 40008 km (24860 mi)");
}

TEST(PathText, TargetLineIsTabSeparated) {
    EXPECT_EQ(TargetLine(kLhr, PathFromHome(kJfk, kLhr)),
              "51.600000\t-0.500000\tIO91so\t51.2\t231.2\t5551.8\t34432.5");
}

TEST(PathText, BearingThatRoundsToFullCircleReadsZero) {
    HomePath path;
    path.shortBearingDeg = 359.96;
    path.longBearingDeg = 179.96;
    EXPECT_EQ(TargetLine({0, 0}, path), "0.000000\t0.000000\tJJ00aa\t0.0\t180.0\t0.0\t0.0");
}

}  // namespace
