/*
 * Checks the conversion between positions and Maidenhead locators in both directions with tables
 * of worked cases. LocatorOf has to turn positions into six characters, even at the poles, at 180
 * degrees and for values that are not finite. LocatorCentre has to turn a locator of two to ten
 * characters into the middle of its cell, or else return nothing and fill the caller's error
 * string. A round trip then joins the two: the centre of a subsquare has to give the same locator
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geo/Maidenhead.h"

namespace {

constexpr double kMinuteDeg = 1.0 / 60;
constexpr double kSecondDeg = 1.0 / 3600;

// The name becomes part of the test's name through the generator at the end of the table, so it
// has to be unique there and hold only letters, digits or underscores.
struct ToLocatorCase {
    const char* name;
    LatLon position;
    const char* locator;
};

class LocatorOfTable : public testing::TestWithParam<ToLocatorCase> {};

TEST_P(LocatorOfTable, GivesSixCharacters) {
    const ToLocatorCase& c = GetParam();
    EXPECT_EQ(LocatorOf(c.position), c.locator);
}

// Greenwich, traced: longitude plus 180 is 179.9985, which is field 8 (I), square 9 and subsquare
// 23 (x); latitude plus 90 is 141.4778, which is field 14 (O), square 1 and subsquare 11 (l). The
// upper edges 90 and 180 stay in the last cell instead of opening a new one, so 180 east and 180
// west give different locators. Longitudes past 180 wrap, latitudes past 90 clamp, and values that
// are not finite count as 0.
INSTANTIATE_TEST_SUITE_P(
    Positions, LocatorOfTable,
    testing::Values(
        ToLocatorCase{"Greenwich", {51 + 28.667 * kMinuteDeg, -0.089 * kMinuteDeg}, "IO91xl"},
        ToLocatorCase{"Munich", {48.14666, 11.60833}, "JN58td"},
        ToLocatorCase{"Montevideo", {-34.91, -56.21166}, "GF15vc"},
        ToLocatorCase{"WashingtonDc", {38.92, -77.065}, "FM18lw"},
        ToLocatorCase{"Wellington", {-41.28333, 174.745}, "RE78ir"},
        ToLocatorCase{"SouthWestCorner", {-90, -180}, "AA00aa"},
        ToLocatorCase{"NorthEastCorner", {90, 180}, "RR99xx"},
        ToLocatorCase{"NorthPole", {90, 0}, "JR09ax"},
        ToLocatorCase{"SouthPole", {-90, 0}, "JA00aa"},
        ToLocatorCase{"OneEightyEast", {0, 180}, "RJ90xa"},
        ToLocatorCase{"OneEightyWest", {0, -180}, "AJ00aa"},
        ToLocatorCase{"JustWestOfGreenwich", {0, -1e-9}, "IJ90xa"},
        ToLocatorCase{"OriginStartsASquare", {0, 0}, "JJ00aa"},
        ToLocatorCase{"LongitudeTakenRound", {0, 360 + 11.60833}, "JJ50ta"},
        ToLocatorCase{"LatitudeClamped", {95, 0}, "JR09ax"},
        ToLocatorCase{"NotANumber", {NAN, INFINITY}, "JJ00aa"}),
    [](const testing::TestParamInfo<ToLocatorCase>& row) { return std::string(row.param.name); });

struct CentreCase {
    const char* name;
    const char* locator;
    LatLon centre;
};

class LocatorCentreTable : public testing::TestWithParam<CentreCase> {};

TEST_P(LocatorCentreTable, GivesTheCentreOfItsSquare) {
    const CentreCase& c = GetParam();
    std::string error;
    const auto centre = LocatorCentre(c.locator, error);
    // Has to be the fatal form: the lines below dereference the optional, which is empty after a
    // failure.
    ASSERT_TRUE(centre) << error;
    EXPECT_NEAR(centre->latDeg, c.centre.latDeg, 1e-12);
    EXPECT_NEAR(centre->lonDeg, c.centre.lonDeg, 1e-12);
    EXPECT_TRUE(error.empty());
}

// FN20, traced: F is 5, so the field starts at -180 + 5 x 20 = -80 degrees; digit 2 adds 4 and
// half a square adds 1, giving -75. N is 13, so latitude starts at 40, and digit 0 plus half a
// square gives 40.5. The longer cases step back from the subsquare's centre to its south-west
// corner, 1.25 minutes of latitude and 2.5 of longitude, before they add the finer cells.
INSTANTIATE_TEST_SUITE_P(
    EveryLength, LocatorCentreTable,
    testing::Values(
        CentreCase{"Field", "FN", {45, -70}}, CentreCase{"Square", "FN20", {40.5, -75}},
        CentreCase{"Subsquare", "FN20xr", {40 + 17.5 / 24, -74 - 1.0 / 24}},
        CentreCase{"Extended",
                   "FN20xr48",
                   {40 + 17.5 / 24 - 1.25 * kMinuteDeg + 8.5 * 15 * kSecondDeg,
                    -74 - 5 * kMinuteDeg + 4.5 * 30 * kSecondDeg}},
        CentreCase{"ExtendedSubsquare",
                   "FN20xr48ca",
                   {40 + 17.5 / 24 - 1.25 * kMinuteDeg + 8 * 15 * kSecondDeg + 0.3125 * kSecondDeg,
                    -74 - 5 * kMinuteDeg + 4 * 30 * kSecondDeg + 2.5 * 1.25 * kSecondDeg}},
        CentreCase{"LowerCaseField", "fn20", {40.5, -75}},
        CentreCase{"UpperCaseSubsquare", "FN20XR", {40 + 17.5 / 24, -74 - 1.0 / 24}},
        CentreCase{"FirstSubsquare", "AA00aa", {-90 + 1.25 * kMinuteDeg, -180 + 2.5 * kMinuteDeg}},
        CentreCase{"LastSubsquare", "RR99xx", {90 - 1.25 * kMinuteDeg, 180 - 2.5 * kMinuteDeg}},
        CentreCase{"LastField", "RR", {85, 170}}),
    [](const testing::TestParamInfo<CentreCase>& row) { return std::string(row.param.name); });

// Every subsquare's centre gives its own locator back.
TEST(Maidenhead, CentreOfEverySubsquareGivesItBack) {
    // Steps of three take the fields A, D, G, J, M and P, each with all 24 subsquare letters,
    // which makes 144 locators.
    for (char field = 'A'; field <= 'R'; field += 3) {
        for (char sub = 'a'; sub <= 'x'; ++sub) {
            // The latitude letters run backwards against the longitude letters, D with O and b
            // with w, so the two letters of a pair always differ and swapped axes could not pass.
            const std::string locator = {field, static_cast<char>('R' - (field - 'A')), '3', '7',
                                         sub,   static_cast<char>('x' - (sub - 'a'))};
            std::string error;
            const auto centre = LocatorCentre(locator, error);
            ASSERT_TRUE(centre) << locator << ": " << error;
            EXPECT_EQ(LocatorOf(*centre), locator);
        }
    }
}

struct BadCase {
    const char* name;
    const char* locator;
    const char* error;
};

class BadLocatorTable : public testing::TestWithParam<BadCase> {};

TEST_P(BadLocatorTable, NamesTheBadCharacter) {
    const BadCase& c = GetParam();
    std::string error;
    // A failed call has to do both: return an empty optional and leave the full message in the
    // string.
    EXPECT_FALSE(LocatorCentre(c.locator, error));
    EXPECT_EQ(error, c.error);
}

// Positions count from 1, and the first bad character is the one reported: SN2 followed by a
// fullwidth zero names the S. The Latin-1 case splits its literal because a hex escape takes in
// every hex digit after it, so the 0 would otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    BadInput, BadLocatorTable,
    testing::Values(
        BadCase{"Empty", "", "an empty locator"},
        BadCase{"OneCharacter", "F",
                "\"F\" at 1 stands alone: a locator has 2, 4, 6, 8 or 10 characters"},
        BadCase{"OddLength", "FN2",
                "\"2\" at 3 stands alone: a locator has 2, 4, 6, 8 or 10 characters"},
        BadCase{"FieldPastR", "SN20", "\"S\" at 1 is not a field letter A to R"},
        BadCase{"LatitudeFieldPastR", "FS20", "\"S\" at 2 is not a field letter A to R"},
        BadCase{"LetterForDigit", "FNa0", "\"a\" at 3 is not a digit"},
        BadCase{"SubsquarePastX", "FN20ya", "\"y\" at 5 is not a subsquare letter A to X"},
        BadCase{"ExtendedNotDigit", "FN20xrx8", "\"x\" at 7 is not a digit"},
        BadCase{"LastPairPastX", "FN20xr48cz", "\"z\" at 10 is not a subsquare letter A to X"},
        BadCase{"TooLong", "FN20xr48ca00",
                "\"0\" at 11 is past the end: a locator has at most 10 characters"},
        BadCase{"Blank", "FN 0", "\" \" at 3 is not a digit"},
        BadCase{"DigitForField", "1N20", "\"1\" at 1 is not a field letter A to R"},
        // Look-alikes and bytes that show nothing are named, never as U+FFFD.
        BadCase{"Fullwidth", "\uFF26\uFF2E\uFF12\uFF10",
                "\"\uFF26\" (U+FF26) at 1 is not a field letter A to R"},
        BadCase{"FullwidthDigit", "FN2\uFF11", "\"\uFF11\" (U+FF11) at 4 is not a digit"},
        BadCase{"GreekNu", "F\u039D20", "\"\u039D\" (U+039D) at 2 is not a field letter A to R"},
        BadCase{"BadLetterBeforeLookAlike", "SN2\uFF10", "\"S\" at 1 is not a field letter A to R"},
        BadCase{"LookAlikePastTheEnd", "FN20xr48ca\uFF10",
                "\"\uFF10\" (U+FF10) at 11 is past the end: a locator has at most 10 characters"},
        BadCase{"Escape", "F\x1b[31m", "U+001B at 2 is not a field letter A to R"},
        BadCase{"Latin1Byte",
                "FN\xff"
                "0",
                "byte 0xFF at 3 is not a digit"}),
    [](const testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

}  // namespace
