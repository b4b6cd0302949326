/*
 * Pins down how typed text becomes a position: a locator, or a latitude and longitude parted by a
 * comma or blanks. One table gives ParsePlace texts it must accept and compares the degrees; a
 * second gives it texts it must refuse and compares the whole message left in the caller's string.
 * The remaining tests cut good texts short at each length, and check that SplitCoordinates hands
 * back the two halves as text, without judging whether they are valid degrees.
 */
#include <gtest/gtest.h>

#include "text/PlaceText.h"

namespace {

struct PlaceCase {
    const char* text;
    // Signed degrees, latitude first, north and east positive.
    LatLon place;
};

class PlaceTable : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTable, ReadsThePlace) {
    const PlaceCase& c = GetParam();
    std::string error;
    const auto place = ParsePlace(c.text, error);
    // An ASSERT, because the lines below dereference the result and a refused text has none.
    ASSERT_TRUE(place) << c.text << ": " << error;
    // Equal to within four units in the last place, which leaves room for the rounding of minutes
    // to degrees.
    EXPECT_DOUBLE_EQ(place->latDeg, c.place.latDeg) << c.text;
    EXPECT_DOUBLE_EQ(place->lonDeg, c.place.lonDeg) << c.text;
}

// Minutes are sixtieths: 151:12E is 151 + 12/60 = 151.2. A locator stands for the middle of its
// square: in FN20, F counts 5 and N 13, so the longitude is 5 x 20 - 180 + 2 x 2 + 1 = -75 and the
// latitude 13 x 10 - 90 + 0 + 0.5 = 40.5.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlaceTable,
    testing::Values(
        PlaceCase{"40.5,-75.25", {40.5, -75.25}}, PlaceCase{"40:30N,75:15W", {40.5, -75.25}},
        PlaceCase{"40:30n,75:15w", {40.5, -75.25}}, PlaceCase{"33:30S,151:12E", {-33.5, 151.2}},
        PlaceCase{" 40.5 , -75.25 ", {40.5, -75.25}}, PlaceCase{"-90,180", {-90, 180}},
        PlaceCase{"90,-180", {90, -180}}, PlaceCase{"4.05e1,0", {40.5, 0}},
        // The sign and the letter multiply, as in the settings.
        PlaceCase{"-50:30S,0", {50.5, 0}}, PlaceCase{"FN20", {40.5, -75}},
        PlaceCase{"fn20", {40.5, -75}}, PlaceCase{"JJ", {5, 10}},
        // Blanks instead of the comma, as positions are often pasted;
        // a lone N or S after the latitude is its hemisphere.
        PlaceCase{"40.5 -75.25", {40.5, -75.25}}, PlaceCase{"\t40.5 \t -75.25 ", {40.5, -75.25}},
        PlaceCase{"33:30S 151:12E", {-33.5, 151.2}}, PlaceCase{"40:30 N 75:15 W", {40.5, -75.25}},
        PlaceCase{"33:30 s 151:12E", {-33.5, 151.2}}, PlaceCase{"40.5 , -75.25", {40.5, -75.25}}));

// Compared character for character, so a change to the parser's wording has to be made here too.
constexpr const char* kNeitherForm =
    "not a locator such as FN20, nor a latitude and longitude such as 40.5,-75.25, "
    "\"40.5 -75.25\" or 40:30N,75:15W";

struct BadPlaceCase {
    const char* text;
    const char* error;
};

class BadPlaceTable : public testing::TestWithParam<BadPlaceCase> {};

TEST_P(BadPlaceTable, SaysWhatIsWrong) {
    const BadPlaceCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(ParsePlace(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
}

// The split comes at the first comma, or else the first blanks after the latitude, so "1,2,3"
// leaves "2,3" as the longitude. The range is checked with the minutes added: 180 + 0.1/60 =
// 180.00167, shown as 180.002.
INSTANTIATE_TEST_SUITE_P(
    BadInput, BadPlaceTable,
    testing::Values(
        BadPlaceCase{"", "an empty locator"},
        // One word that begins as a number is a position cut short: the
        // forms taken are named, not the locator's first character.
        BadPlaceCase{"40.5", kNeitherForm}, BadPlaceCase{"-75", kNeitherForm},
        BadPlaceCase{" .5N", kNeitherForm}, BadPlaceCase{"40.5 N", kNeitherForm},
        BadPlaceCase{"SN20", "\"S\" at 1 is not a field letter A to R"},
        BadPlaceCase{"FN2", "\"2\" at 3 stands alone: a locator has 2, 4, 6, 8 or 10 characters"},
        BadPlaceCase{",", "no latitude"}, BadPlaceCase{"40,", "no longitude"},
        BadPlaceCase{"40:30X,75W", "latitude 40:30X ends in X, not N or S"},
        BadPlaceCase{"40N,75N", "longitude 75N ends in N, not E or W"},
        BadPlaceCase{"45.,0", "latitude 45. ends in ., not N or S"},
        BadPlaceCase{"abc,0", "latitude abc ends in c, not N or S"},
        BadPlaceCase{"N,0", "latitude N is not degrees[:minutes]N/S"},
        BadPlaceCase{"4x5,0", "latitude 4x5 is not degrees[:minutes]N/S"},
        BadPlaceCase{"40:,0", "latitude 40: ends in :, not N or S"},
        BadPlaceCase{"40:3x0,0", "latitude 40:3x0 is not degrees[:minutes]N/S"},
        BadPlaceCase{"1,2,3", "longitude 2,3 is not degrees[:minutes]E/W"},
        BadPlaceCase{"40 30 -75", "longitude 30 -75 is not degrees[:minutes]E/W"},
        BadPlaceCase{"40 E 75", "longitude E 75 is not degrees[:minutes]E/W"},
        BadPlaceCase{"FN20 JN58", "latitude FN20 is not degrees[:minutes]N/S"},
        BadPlaceCase{"95 0", "latitude 95 is beyond 90 degrees"},
        BadPlaceCase{"inf1,0", "latitude inf1 is not degrees[:minutes]N/S"},
        BadPlaceCase{"95,0", "latitude 95 is beyond 90 degrees"},
        BadPlaceCase{"0,180:00.1E", "longitude 180.002 is beyond 180 degrees"},
        BadPlaceCase{"1e999,0", "latitude 1e999 is not degrees[:minutes]N/S"},
        // Look-alikes are named, control characters escaped, long texts cut.
        BadPlaceCase{"40:30\uFF2E,0",
                     "latitude 40:30\uFF2E ends in \"\uFF2E\" (U+FF2E), not N or S"},
        BadPlaceCase{"40:30\u039D,0",
                     "latitude 40:30\u039D ends in \"\u039D\" (U+039D), not N or S"},
        BadPlaceCase{"40\x1b[2J,0", "latitude 40\\x1b[2J ends in J, not N or S"},
        BadPlaceCase{"40\n,0", "latitude 40\\n ends in U+000A, not N or S"},
        BadPlaceCase{"40\xff,0", "latitude 40\\xff ends in byte 0xFF, not N or S"},
        BadPlaceCase{"1234567890123456789012345678901234567890123456789012345678901234567890x,0",
                     "latitude 123456789012345678901234567890123456789012345678901234567890\u2026 "
                     "ends in x, not N or S"}));

TEST(PlaceText, TextCutShortAtEveryPlaceNeverReadsPastIt) {
    for (const std::string text : {"40:30.5N,75:15.25W", "40:30.5 N 75:15.25 W"}) {
        // Runs from the empty text up to and including the whole one.
        for (std::size_t length = 0; length <= text.size(); ++length) {
            std::string error;
            const std::string cut = text.substr(0, length);
            const auto place = ParsePlace(cut, error);
            // Some cuts are good places, such as "40:30.5N,7", and others are not, such as
            // "40:30.5N,", so the check is that a message is left exactly when no place is
            // returned.
            EXPECT_EQ(place.has_value(), error.empty()) << cut;
        }
    }
}

// The texts --home keeps as typed: split where ParsePlace splits them.
TEST(PlaceText, SplitsAtTheCommaOrTheBlanksAfterTheLatitude) {
    // The halves are expected with their outer blanks; without a comma, just the blanks at the
    // split are dropped.
    struct Row {
        const char* text;
        const char* latitude;
        const char* longitude;
    } const rows[] = {
        {"40.5,-75", "40.5", "-75"},
        {" 40.5 , -75 ", " 40.5 ", " -75 "},
        {"40.5 -75", "40.5", "-75"},
        {"  40.5\t -75 ", "  40.5", "-75 "},
        {"40:30 N 75:15 W", "40:30 N", "75:15 W"},
        {"1 2,3", "1 2", "3"},
    };
    // In "1 2,3" the comma wins over the earlier blank.
    for (const Row& row : rows) {
        const auto texts = SplitCoordinates(row.text);
        ASSERT_TRUE(texts) << row.text;
        EXPECT_EQ(texts->latitude, row.latitude) << row.text;
        EXPECT_EQ(texts->longitude, row.longitude) << row.text;
    }
    // A lone N or S belongs to the latitude, so "40.5 N" has nothing left for a longitude.
    for (const char* oneWord : {"", "  ", "FN20", " FN20 ", "40.5 N", "40 s n"})
        EXPECT_FALSE(SplitCoordinates(oneWord)) << oneWord;
}

}  // namespace
