/*
 * Checks the reader of label points, whose lines hold five fields parted by tabs: a text the tests
 * do not look at, rank, latitude, longitude and the label's text. Made-up data in memory covers
 * damage, cleaning of names and limits, and the shipped files are then read from disk and compared
 * with known places. A refusal is judged by the return value and the words left in the reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vector/LabelPointFile.h"

namespace {

struct BadFile {
    const char* name;
    std::string data;
    const char* why;
};

class LabelPointFileDamage : public testing::TestWithParam<BadFile> {};

// One bad line damages the whole file: none of its labels is kept.
TEST_P(LabelPointFileDamage, KeepsNoLabelAndSaysWhere) {
    const BadFile& c = GetParam();
    // The list starts with one label in it, so finding it empty afterwards proves that the reader
    // clears what the caller passed in, and not just that it added nothing.
    std::vector<LabelPoint> points = {LabelPoint{}};
    std::string why;
    EXPECT_FALSE(ReadLabelPoints(c.data, points, why)) << c.name;
    EXPECT_TRUE(points.empty()) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
}

const std::string kGood = "FR\t1\t46\t2\tFrance\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPointFileDamage,
    testing::Values(BadFile{"FourFields", kGood + "GB\t2\t54\t-2\n", "line 2: not five"},
                    BadFile{"SixFields", "GB\t2\t54\t-2\tUK\tx\n", "line 1: not five"},
                    BadFile{"RankZero", "GB\t0\t54\t-2\tUK\n", "no rank"},
                    BadFile{"RankText", "GB\tx\t54\t-2\tUK\n", "no rank"},
                    BadFile{"LatitudePastPole", "GB\t2\t90.5\t-2\tUK\n", "no latitude"},
                    BadFile{"LatitudeNaN", "GB\t2\tnan\t-2\tUK\n", "no latitude"},
                    BadFile{"LongitudeTrailing", "GB\t2\t54\t-2x\tUK\n", "no longitude"},
                    BadFile{"LongitudeInfinite", "GB\t2\t54\tinf\tUK\n", "no longitude"},
                    BadFile{"NoText", "GB\t2\t54\t-2\t\n", "no text"},
                    BadFile{"TooLarge", std::string(kMaxLabelFileBytes + 1, '#'), "larger"}),
    [](const testing::TestParamInfo<BadFile>& test) { return std::string(test.param.name); });

TEST(LabelPointFile, ReadsCommentsCrLfAndTheDateLineAndMakesNamesSafe) {
    const std::string longName(1000, 'N');
    // The comment and the blank line give no label, so three points are expected. The control
    // characters are written in octal, since a hex escape would run on: \x01B would be read as the
    // single byte 0x1B.
    const std::string data =
        "# header\r\n\nFJ\t3\t-17.8\t180\tFiji\r\nXX\t4\t0\t-180\tA\001B\033C" + longName +
        "\nYY\t5\t0\t0\t\xc3\xa9" + std::string(47, 'e') + "\n";
    std::vector<LabelPoint> points;
    std::string why;
    ASSERT_TRUE(ReadLabelPoints(data, points, why)) << why;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].text, "Fiji");
    EXPECT_EQ(points[0].lonDeg, -180);  // 180 E is 180 W
    EXPECT_EQ(points[0].rank, 3);
    // Each control character becomes one question mark, so "A?B?C" takes five bytes and the N's
    // fill what is left of kMaxLabelBytes.
    EXPECT_EQ(points[1].text, "A?B?C" + std::string(kMaxLabelBytes - 5, 'N'));
    // A two-byte character is kept whole: the cut falls before the last e.
    EXPECT_EQ(points[2].text, "\xc3\xa9" + std::string(46, 'e'));
}

TEST(LabelPointFile, TooManyLabelsAndFilesThatAreNoneAreRefused) {
    std::string data;
    // The <= makes one line more than kMaxLabelPoints, the smallest count that must be refused.
    for (std::size_t i = 0; i <= kMaxLabelPoints; ++i) data += "X\t1\t0\t0\tX\n";
    std::vector<LabelPoint> points;
    std::string why;
    EXPECT_FALSE(ReadLabelPoints(data, points, why));
    EXPECT_NE(why.find("more than"), std::string::npos);
    EXPECT_FALSE(ReadLabelPointFile("/nonexistent/countries.txt", points, why));
    EXPECT_EQ(why, "does not exist");
    EXPECT_FALSE(ReadLabelPointFile("/", points, why));
    EXPECT_EQ(why, "is a folder");
}

struct KnownCountry {
    // Compared with the label's text, so it holds a name as written in the file, such as "France".
    const char* code;
    double south, north, west, east;  // its bounding box; west > east across the date line
    // An upper bound, as a smaller rank means a larger country: France may be ranked 60 or better,
    // the Russian Federation 2 or better.
    int mostRank;
};

// The shipped data, as the data script made it: each country's label point
// inside its bounding box, the largest countries first.
TEST(ShippedLabelData, KnownCountriesHaveTheirLabelInsideThemAndTheirRank) {
    std::vector<LabelPoint> countries;
    std::string why;
    ASSERT_TRUE(ReadLabelPointFile(KARTOLA_COUNTRY_LABELS, countries, why)) << why;
    EXPECT_GT(countries.size(), 200u);
    const KnownCountry known[] = {{"France", 41.3, 51.1, -5.2, 9.6, 60},
                                  {"United Kingdom", 49.9, 60.9, -8.7, 1.8, 90},
                                  {"Russian Federation", 41.2, 81.9, 19.6, -169.0, 2},
                                  {"Fiji", -21.0, -12.4, 176.8, -178.0, 200},
                                  {"Kiribati", -11.5, 4.7, 172.6, -150.2, 250}};
    for (const KnownCountry& country : known) {
        const auto point =
            std::find_if(countries.begin(), countries.end(),
                         [&](const LabelPoint& p) { return p.text == country.code; });
        // Stops the test when the name is not found, as the lines below would otherwise
        // dereference the end iterator.
        ASSERT_NE(point, countries.end()) << country.code;
        EXPECT_GE(point->latDeg, country.south) << country.code;
        EXPECT_LE(point->latDeg, country.north) << country.code;
        // A box across the date line is two stretches joined by "or". For Fiji, 176.8 to -178, a
        // point at 179 passes by the west bound and one at -179 by the east bound, while 0 passes
        // neither. An ordinary box needs both bounds at once.
        const bool acrossDateLine = country.west > country.east;
        const bool inLongitude =
            acrossDateLine ? point->lonDeg >= country.west || point->lonDeg <= country.east
                           : point->lonDeg >= country.west && point->lonDeg <= country.east;
        EXPECT_TRUE(inLongitude) << country.code << " " << point->lonDeg;
        EXPECT_LE(point->rank, country.mostRank) << country.code;
    }
    std::vector<LabelPoint> prefixes;
    ASSERT_TRUE(ReadLabelPointFile(KARTOLA_PREFIX_LABELS, prefixes, why)) << why;
    EXPECT_GT(prefixes.size(), 300u);
}

}  // namespace
