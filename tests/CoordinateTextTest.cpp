#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/CoordinateText.h"

namespace {

struct CoordinateCase {
    const char* text;
    bool isLatitude;
    double degrees;
};

class CoordinateText : public testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateText, ConvertsToSignedDegrees) {
    const CoordinateCase& c = GetParam();
    double latitude = -999;
    double longitude = -999;
    if (c.isLatitude) {
        ParseLatLon(c.text, "", latitude, longitude);
        EXPECT_DOUBLE_EQ(latitude, c.degrees) << '"' << c.text << '"';
        EXPECT_EQ(longitude, 0.0);
    } else {
        ParseLatLon("", c.text, latitude, longitude);
        EXPECT_DOUBLE_EQ(longitude, c.degrees) << '"' << c.text << '"';
        EXPECT_EQ(latitude, 0.0);
    }
}

constexpr bool kLat = true;
constexpr bool kLon = false;

// The grammar's own examples ("45:15.500N", "120:30W", "-33.5") and its
// sign rules: degrees plus minutes / 60, times the sign of the degrees,
// times -1 for a last character that is not a digit and not "N" (latitude)
// or "E" (longitude).
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CoordinateText,
    testing::Values(CoordinateCase{"45:15N", kLat, 45.25}, CoordinateCase{"45:15", kLat, 45.25},
                    CoordinateCase{"45:15s", kLat, -45.25}, CoordinateCase{"45.25N", kLat, 45.25},
                    CoordinateCase{"45:15n", kLat, 45.25}, CoordinateCase{"120:30W", kLon, -120.5},
                    CoordinateCase{"120:30", kLon, 120.5}, CoordinateCase{"120:30e", kLon, 120.5},
                    CoordinateCase{"-120:30", kLon, -120.5},
                    CoordinateCase{"-120:30W", kLon, 120.5}, CoordinateCase{"-50:30", kLat, -50.5},
                    CoordinateCase{"50:30S", kLat, -50.5}, CoordinateCase{"-50:30S", kLat, 50.5},
                    CoordinateCase{"45:15E", kLat, -45.25}, CoordinateCase{"45:15N", kLon, -45.25},
                    CoordinateCase{"45:15 ", kLat, -45.25}, CoordinateCase{"45.", kLat, -45},
                    CoordinateCase{"45:", kLat, -45}, CoordinateCase{"45:15:30N", kLat, 45.25},
                    CoordinateCase{"45:-15N", kLat, 44.75}, CoordinateCase{"45:75N", kLat, 46.25},
                    CoordinateCase{"", kLat, 0}, CoordinateCase{"N", kLat, 0},
                    CoordinateCase{"abc", kLat, 0}, CoordinateCase{"95:00N", kLat, 95},
                    CoordinateCase{"200:00E", kLon, 200},
                    CoordinateCase{"45:15.500N", kLat, 45.258333333333333},
                    CoordinateCase{"151:12.75E", kLon, 151.2125},
                    CoordinateCase{"-33.5", kLat, -33.5}, CoordinateCase{"-0:30", kLat, 0.5},
                    CoordinateCase{"nanN", kLat, 0}, CoordinateCase{"inf:-infN", kLat, 0}));

// Minutes over sixty plus degrees, then the signs: other orders of the same
// sums round differently in the last bit. Recorded values of the default
// home.
TEST(CoordinateText, OrderOfOperationsIsMinutesOverSixtyPlusDegreesTimesSign) {
    double latitude;
    double longitude;
    ParseLatLon("51:28.667N", "0:00.089W", latitude, longitude);
    EXPECT_EQ(latitude, 0x1.9bd2801179ecap+5);     // 51.477783333333335
    EXPECT_EQ(longitude, -0x1.84d8d09f788f1p-10);  // -0.0014833333333333332
}

TEST(CoordinateText, FullLengthTextIsConvertedWhole) {
    const std::string text = "45:15.00000000000000000000000000000000N";
    ASSERT_EQ(text.size(), 39u);
    double latitude;
    double longitude;
    ParseLatLon(text.c_str(), "0", latitude, longitude);
    EXPECT_DOUBLE_EQ(latitude, 45.25);
}

struct FormatCase {
    double degrees;
    bool isLatitude;
    const char* text;
};

class CoordinateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CoordinateFormat, WritesDegreesMinutesAndHemisphere) {
    const FormatCase& c = GetParam();
    const std::string text = c.isLatitude ? FormatLatitude(c.degrees) : FormatLongitude(c.degrees);
    EXPECT_EQ(text, c.text);
    // And reads back to within the thousandth of a minute written.
    double latitude;
    double longitude;
    ParseLatLon(text.c_str(), text.c_str(), latitude, longitude);
    if (std::isfinite(c.degrees) && std::fabs(c.degrees) < 1e6) {
        EXPECT_NEAR(c.isLatitude ? latitude : longitude, c.degrees, 0.0005 / 60 + 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, CoordinateFormat,
    testing::Values(FormatCase{51 + 28.667 / 60, true, "51:28.667N"},
                    FormatCase{-0.089 / 60, false, "0:00.089W"},
                    FormatCase{-33.5, true, "33:30.000S"}, FormatCase{151.2, false, "151:12.000E"},
                    FormatCase{0, true, "0:00.000N"}, FormatCase{-0.0, false, "0:00.000E"},
                    // Rounds to zero: no "S" for a southern hair.
                    FormatCase{-1e-9, true, "0:00.000N"},
                    // 59.99996 minutes carry into the next degree.
                    FormatCase{40.9999993, true, "41:00.000N"},
                    FormatCase{-180, false, "180:00.000W"}, FormatCase{90, true, "90:00.000N"},
                    FormatCase{NAN, true, "0:00.000N"}, FormatCase{1e300, false, "0:00.000E"}));

}  // namespace
