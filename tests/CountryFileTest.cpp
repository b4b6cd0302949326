#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxcc/CountryFile.h"

namespace {

// A few entities as the real file writes them, with overrides and exact
// calls; longitudes positive to the west.
constexpr const char* kCountries =
    "Malta:                    15:  28:  EU:   35.88:   -14.42:    -1.0:  9H:\n"
    "    9H,=9H1AW/EU25;\n"
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    K,W,KH6(31)[61]<21.12/157.52>{OC}~10.0~,=K1XX(4)[7],\n"
    "    N;\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    AH6,KH7,=KH6XYZ;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9;\n";

CountryFile Read(const std::string& text) {
    CountryFile file;
    std::string why;
    EXPECT_TRUE(file.ReadText(text, why)) << why;
    return file;
}

struct LookupCase {
    const char* call;
    const char* entity;
    const char* matched;
    int cqZone;
    int ituZone;
    const char* continent;
    LatLon position;
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheEntityWithItsPrefixsOverrides) {
    static const CountryFile file = Read(kCountries);
    const LookupCase& c = GetParam();
    const auto match = file.Find(c.call);
    ASSERT_TRUE(match) << c.call;
    EXPECT_EQ(match->entity->name, c.entity) << c.call;
    EXPECT_EQ(match->matched, c.matched) << c.call;
    EXPECT_EQ(match->cqZone, c.cqZone) << c.call;
    EXPECT_EQ(match->ituZone, c.ituZone) << c.call;
    EXPECT_EQ(match->continent, c.continent) << c.call;
    EXPECT_DOUBLE_EQ(match->position.latDeg, c.position.latDeg) << c.call;
    EXPECT_DOUBLE_EQ(match->position.lonDeg, c.position.lonDeg) << c.call;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Lookup,
    testing::Values(
        // Malta lies east of Greenwich: the file's -14.42 is 14.42 E.
        LookupCase{"9H1ZZ", "Malta", "9H", 15, 28, "EU", {35.88, 14.42}},
        LookupCase{"9h3xx", "Malta", "9H", 15, 28, "EU", {35.88, 14.42}},
        LookupCase{"9H1AW/EU25", "Malta", "9H1AW/EU25", 15, 28, "EU", {35.88, 14.42}},
        LookupCase{"W1AW", "United States of America", "W", 5, 8, "NA", {37.6, -91.87}},
        // The longest prefix wins: KH6 over K, with every override of it.
        LookupCase{"KH6ABC", "United States of America", "KH6", 31, 61, "OC", {21.12, -157.52}},
        LookupCase{"KH7Z", "Hawaii", "KH7", 31, 61, "OC", {21.12, -157.48}},
        // An exact call before any prefix, with its own zones.
        LookupCase{"K1XX", "United States of America", "K1XX", 4, 7, "NA", {37.6, -91.87}},
        LookupCase{"KH6XYZ", "Hawaii", "KH6XYZ", 31, 61, "OC", {21.12, -157.48}},
        // A prefix on a line of its own, and an entity of the WAE list.
        LookupCase{"N0CALL", "United States of America", "N", 5, 8, "NA", {37.6, -91.87}},
        LookupCase{"IT9ABC", "Sicily", "IT9", 15, 28, "EU", {37.5, 14.0}}));

TEST(CountryFile, MatchesNothingOutsideItsPrefixes) {
    const CountryFile file = Read(kCountries);
    for (const char* call : {"Q1ABC", "", "9", "K1/../", "DL1ABC"})
        EXPECT_FALSE(file.Find(call)) << call;
    EXPECT_FALSE(file.Find(std::string(100, 'K'))) << "a call of 100 letters";
}

TEST(CountryFile, KeepsTheEntitiesInOrderWithTheirMainPrefix) {
    const CountryFile file = Read(kCountries);
    ASSERT_EQ(file.Entities().size(), 4u);
    EXPECT_EQ(file.Entities()[1].prefix, "K");
    EXPECT_FALSE(file.Entities()[1].waeOnly);
    EXPECT_EQ(file.Entities()[3].prefix, "IT9");
    EXPECT_TRUE(file.Entities()[3].waeOnly);
    EXPECT_EQ(file.ProblemCount(), 0u);
}

struct MalformedCase {
    const char* name;
    std::string text;
    const char* problem;  // the first problem told
};

class Malformed : public testing::TestWithParam<MalformedCase> {};

// Each bad entry is told with its line and skipped; Malta, after it, still
// reads.
TEST_P(Malformed, IsToldWithItsLineAndSkipped) {
    const MalformedCase& c = GetParam();
    const CountryFile file =
        Read(c.text + "Malta:  15:  28:  EU:   35.88:   -14.42:    -1.0:  9H:\n    9H;\n");
    ASSERT_GE(file.ProblemCount(), 1u) << c.name;
    EXPECT_EQ(file.Problems()[0].rfind(c.problem, 0), 0u) << c.name << ": " << file.Problems()[0];
    const auto malta = file.Find("9H1A");
    ASSERT_TRUE(malta) << c.name;
    EXPECT_EQ(malta->entity->name, "Malta");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Malformed,
    testing::Values(
        MalformedCase{"missing_field", "Nowhere: 1: 1: EU: 10: 10: 9A:\n    9A;\n",
                      "line 1: an entity wants 8 fields"},
        MalformedCase{"longitude_beyond_180", "Far: 1: 1: EU: 10: 200: 0: 9A:\n    9A;\n",
                      "line 1: longitude beyond 180"},
        MalformedCase{"latitude_beyond_90", "Far: 1: 1: EU: 91: 10: 0: 9A:\n    9A;\n",
                      "line 1: latitude beyond 90"},
        MalformedCase{"cq_zone_41", "Far: 41: 1: EU: 1: 10: 0: 9A:\n    9A;\n",
                      "line 1: CQ zone not 1 to 40"},
        MalformedCase{"no_continent", "Far: 1: 1: XX: 1: 10: 0: 9A:\n    9A;\n",
                      "line 1: continent not"},
        MalformedCase{"prefix_of_100",
                      "Long: 1: 1: EU: 1: 10: 0: 9A:\n    9A," + std::string(100, 'X') + ";\n",
                      "line 2: not 1 to 32 letters"},
        MalformedCase{"override_not_closed", "Open: 1: 1: EU: 1: 10: 0: 9A:\n    9A(14;\n",
                      "line 2: an override not closed"},
        MalformedCase{"bad_place_override", "Place: 1: 1: EU: 1: 10: 0: 9A:\n    9A<1>;\n",
                      "line 2: a place not"},
        MalformedCase{"not_utf8", "Bad\xff: 1: 1: EU: 1: 10: 0: 9A:\n    9A;\n",
                      "line 1: not UTF-8"},
        MalformedCase{"prefixes_alone", "    9A,9B;\n", "line 1: prefixes with no entity"},
        MalformedCase{"line_of_1_mb", std::string(1 << 20, 'A') + "\n",
                      "line 1: longer than 4096 bytes"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return row.param.name; });

// The entities alone, read past their prefix lines: the same entities as a
// whole read, and the same problems of their own lines.
void ExpectSameEntities(const CountryFile& entitiesOnly, const CountryFile& whole) {
    ASSERT_EQ(entitiesOnly.Entities().size(), whole.Entities().size());
    for (std::size_t i = 0; i < whole.Entities().size(); ++i) {
        const DxccEntity& a = entitiesOnly.Entities()[i];
        const DxccEntity& b = whole.Entities()[i];
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.prefix, b.prefix) << b.name;
        EXPECT_EQ(a.continent, b.continent) << b.name;
        EXPECT_EQ(a.cqZone, b.cqZone) << b.name;
        EXPECT_EQ(a.ituZone, b.ituZone) << b.name;
        EXPECT_EQ(a.position.latDeg, b.position.latDeg) << b.name;
        EXPECT_EQ(a.position.lonDeg, b.position.lonDeg) << b.name;
        EXPECT_EQ(a.waeOnly, b.waeOnly) << b.name;
    }
}

TEST(CountryFile, ReadsTheEntitiesAloneAsAWholeReadDoes) {
    // Bad entity lines (1, 5, 8) among bad prefix lines (4, 7, 10, 12), which a
    // read of the entities alone does not look into.
    const std::string text =
        "Nowhere: 1: 1: EU: 10: 10: 9A:\n"
        "    9A;\n"
        "Malta:  15:  28:  EU:   35.88:   -14.42:    -1.0:  9H:\n"
        "    9H,9H1(99);\n"
        "Far: 1: 1: EU: 91: 10: 0: 9A:\n"
        "    9A;\n"
        "    9B;\n"
        "Bad\xff: 1: 1: EU: 1: 10: 0: 9A:\n"
        "Sicily:  15:  28:  EU:  37.50:  -14.00:  -1.0:  *IT9:\n"
        "    IT9; and more\n"
        "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
        "    K,\xff,\n"
        "    N;\n";
    CountryFile whole;
    CountryFile entitiesOnly;
    std::string why;
    ASSERT_TRUE(whole.ReadText(text, why)) << why;
    ASSERT_TRUE(entitiesOnly.ReadText(text, why, CountryFile::Extent::EntitiesOnly)) << why;
    ExpectSameEntities(entitiesOnly, whole);
    EXPECT_EQ(whole.Entities().size(), 3u);
    ASSERT_EQ(whole.ProblemCount(), 7u);
    const std::vector<std::string> entityLines = {whole.Problems()[0], whole.Problems()[2],
                                                  whole.Problems()[4]};
    EXPECT_EQ(entitiesOnly.Problems(), entityLines);
    EXPECT_EQ(entitiesOnly.ProblemCount(), 3u);
    EXPECT_EQ(entitiesOnly.Problems()[2].rfind("line 8: not UTF-8", 0), 0u);
    // Nothing to look a call up by.
    EXPECT_TRUE(whole.Find("9H1AW"));
    EXPECT_FALSE(entitiesOnly.Find("9H1AW"));
}

TEST(CountryFile, ReadsCrLfAsLf) {
    const CountryFile file =
        Read("Malta:  15:  28:  EU:  35.88:  -14.42:  -1.0:  9H:\r\n    9H;\r\n");
    EXPECT_EQ(file.ProblemCount(), 0u);
    EXPECT_TRUE(file.Find("9H1A"));
}

TEST(CountryFile, RefusesAFileWithNoEntityAndOneThatIsNoFile) {
    CountryFile file;
    std::string why;
    EXPECT_FALSE(file.ReadText("# nothing\n", why));
    EXPECT_EQ(why, "holds no entity");
    EXPECT_FALSE(file.Read(KARTOLA_TEST_DATA, why));
    EXPECT_EQ(why, "is a folder");
}

TEST(CountryFile, ReadsTheShippedFile) {
    CountryFile file;
    std::string why;
    ASSERT_TRUE(file.Read(KARTOLA_CTY_DAT, why)) << why;
    EXPECT_EQ(file.ProblemCount(), 0u) << file.Problems().front();
    std::size_t dxcc = 0;
    for (const DxccEntity& entity : file.Entities()) dxcc += entity.waeOnly ? 0 : 1;
    EXPECT_EQ(dxcc, 340u);
    const auto malta = file.Find("9H1AW");
    ASSERT_TRUE(malta);
    EXPECT_EQ(malta->entity->name, "Malta");
    EXPECT_DOUBLE_EQ(malta->position.lonDeg, 14.42);
    CountryFile entitiesOnly;
    ASSERT_TRUE(entitiesOnly.Read(KARTOLA_CTY_DAT, why, CountryFile::Extent::EntitiesOnly)) << why;
    ExpectSameEntities(entitiesOnly, file);
    EXPECT_EQ(entitiesOnly.ProblemCount(), 0u);
}

}  // namespace
