#include <gtest/gtest.h>

#include <cmath>

#include "geo/GreatCircle.h"

namespace {

struct CourseCase {
    const char* name;
    double homeLat, homeLon, pointLat, pointLon;
    double bearing;  // NAN where the bearing has no meaning
    double miles;
};

class GreatCircleTable : public testing::TestWithParam<CourseCase> {};

TEST_P(GreatCircleTable, GivesCourseAndDistance) {
    const CourseCase& c = GetParam();
    double bearing = -1;
    double miles = -1;
    GreatCircle(c.homeLat, c.homeLon, c.pointLat, c.pointLon, bearing, miles);
    if (!std::isnan(c.bearing)) {
        EXPECT_NEAR(bearing, c.bearing, 1e-4);
    }
    EXPECT_GE(bearing, 0.0);
    EXPECT_LE(bearing, 360.0);
    EXPECT_NEAR(miles, c.miles, 1e-3);
}

// Expected values, worked apart from the code: the textbook initial course
// atan2(sin dLon cos lat2, cos lat1 sin lat2 - sin lat1 cos lat2 cos dLon)
// and the central angle acos(sin lat1 sin lat2 + cos lat1 cos lat2 cos dLon)
// times 69.048 miles a degree (Python's math module). Along a meridian or
// the equator they are whole degrees of arc times 69.048.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, GreatCircleTable,
    testing::Values(CourseCase{"EastAlongEquator", 0, 0, 0, 10, 90, 690.48},
                    CourseCase{"WestAlongEquator", 0, 0, 0, -10, 270, 690.48},
                    CourseCase{"DueNorthIs360", 40, -75, 50, -75, 360, 690.48},
                    CourseCase{"DueSouth", 40, -75, 30, -75, 180, 690.48},
                    CourseCase{"AcrossTheDateLineEast", 50, 170, 50, -170, 82.3074, 885.008},
                    CourseCase{"AcrossTheDateLineWest", 50, -170, 50, 170, 277.6926, 885.008},
                    CourseCase{"OppositeMeridianOverNorthPole", 40, -75, 60, 105, 0, 5523.84},
                    CourseCase{"OppositeMeridianOverSouthPole", 40, -75, -60, 105, 180, 11047.68},
                    CourseCase{"HomeItself", 40, -75, 40, -75, NAN, 0},
                    CourseCase{"Antipode", 0, 0, 0, 180, NAN, 12428.64},
                    CourseCase{"SouthPole", 40, -75, -90, 0, 180, 130 * 69.048},
                    CourseCase{"HomeNorthPoleEast45", 90, 0, 50, 45, 135, 40 * 69.048},
                    CourseCase{"HomeNorthPoleWest45", 90, 0, 50, -45, 225, 40 * 69.048},
                    CourseCase{"HomeNorthPoleEast135", 90, 0, 50, 135, 45, 40 * 69.048},
                    CourseCase{"HomeSouthPoleEast45", -90, 0, -50, 45, 45, 40 * 69.048},
                    CourseCase{"HomeSouthPoleWest45", -90, 0, -50, -45, 315, 40 * 69.048},
                    CourseCase{"FortyDegreesOfArc", 0, 0, 40, 0, 360, 2761.92},
                    // Longitudes 90 degrees apart: the true course, not the collapsed 0.
                    CourseCase{"QuarterEastGivesTrueCourse", 40, -75, 40, 15, 57.2676, 4529.2383},
                    CourseCase{"QuarterWestGivesTrueCourse", 40, 15, 40, -75, 302.7324, 4529.2383},
                    CourseCase{"QuarterEastSouthernPoint", 40, -75, -40, 15, 122.7324, 7899.4017},
                    // cos(delta) about 1e-15 and a point well north: still the collapse.
                    CourseCase{"QuarterWithinRoundingHighHome", 88.9, 10, 46.480854639827491,
                               100.00000000000006, 88.8418, 3005.6776}),
    [](const testing::TestParamInfo<CourseCase>& row) { return std::string(row.param.name); });

TEST(GreatCircle, NorthPoleHasBearingZeroOr360) {
    double bearing;
    double miles;
    GreatCircle(40, -75, 90, 0, bearing, miles);
    EXPECT_TRUE(std::fabs(bearing) < 1e-6 || std::fabs(bearing - 360) < 1e-6) << bearing;
    EXPECT_NEAR(miles, 50 * 69.048, 1e-6);
}

// Device points truncate, so the results must stay those of the written
// construction to the last bit. Recorded from it (glibc's libm, no fused
// multiply-add); the textbook course and distance agree to 1e-12.
TEST(GreatCircle, MatchesTheConstructionBitForBit) {
    double bearing;
    double miles;
    GreatCircle(51.5, -0.1, 40.7, -74.0, bearing, miles);
    EXPECT_EQ(bearing, 0x1.20560842d89d1p+8);  // 288.33606355465332
    EXPECT_EQ(miles, 0x1.b090491096b6fp+11);   // 3460.5089190429348
}

TEST(GreatCircle, HugeFiniteInputsGiveFiniteResults) {
    double bearing;
    double miles;
    GreatCircle(1e300, -1e300, -1e300, 1e300, bearing, miles);
    EXPECT_TRUE(std::isfinite(bearing));
    EXPECT_TRUE(std::isfinite(miles));
}

}  // namespace
