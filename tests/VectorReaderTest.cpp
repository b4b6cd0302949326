#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vector/VectorReader.h"

namespace {

struct Header {
    std::int32_t number;
    char letter;
    std::int32_t count;
    bool operator==(const Header&) const = default;
};

// Everything a reader gives for `text`: the records with all their points,
// read as the drawing pass reads them.
struct ReadResult {
    std::vector<Header> headers;
    std::vector<std::pair<double, double>> points;
    bool ended = false;  // the loop ended on a failed ReadPoint
};

ReadResult ReadAll(std::string_view text) {
    CVectorReader reader;
    reader.OpenMemory(text.data(), text.size());
    ReadResult result;
    Header h{};
    while (reader.ReadHeader(h.number, h.letter, h.count)) {
        result.headers.push_back(h);
        for (std::int32_t i = 0; i < h.count; ++i) {
            double lon, lat;
            if (!reader.ReadPoint(lon, lat)) {
                result.ended = true;
                return result;
            }
            result.points.emplace_back(lon, lat);
        }
    }
    return result;
}

// As ReadAll, but the points are taken in runs of up to `run` by
// ReadPoints, and one by one only where it leaves a point to ReadPoint.
ReadResult ReadAllInRuns(CVectorReader& reader, std::int32_t run) {
    constexpr std::int64_t kNoStop = std::numeric_limits<std::int64_t>::max();
    ReadResult result;
    Header h{};
    std::vector<double> longitudes(static_cast<std::size_t>(run));
    std::vector<double> latitudes(static_cast<std::size_t>(run));
    while (reader.ReadHeader(h.number, h.letter, h.count)) {
        result.headers.push_back(h);
        for (std::int32_t i = 0; i < h.count;) {
            const std::int32_t read = reader.ReadPoints(std::min(run, h.count - i), kNoStop,
                                                        longitudes.data(), latitudes.data());
            for (std::size_t k = 0; k < static_cast<std::size_t>(read); ++k)
                result.points.emplace_back(longitudes[k], latitudes[k]);
            i += read;
            if (read > 0) continue;
            double lon, lat;
            if (!reader.ReadPoint(lon, lat)) {
                result.ended = true;
                return result;
            }
            result.points.emplace_back(lon, lat);
            ++i;
        }
    }
    return result;
}

bool operator==(const ReadResult& a, const ReadResult& b) {
    // Bit for bit: -0 and 0 differ, and NaN is not read.
    const auto bits = [](const ReadResult& r) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> points;
        for (const auto& [lon, lat] : r.points)
            points.emplace_back(std::bit_cast<std::uint64_t>(lon),
                                std::bit_cast<std::uint64_t>(lat));
        return points;
    };
    return a.headers == b.headers && bits(a) == bits(b) && a.ended == b.ended;
}

TEST(VectorReader, ReadsAWellFormedFile) {
    const ReadResult r = ReadAll("1 C 2\n-10.5 20.25\n-11 21\r\n2 L 1 5 6\n");
    EXPECT_EQ(r.headers, (std::vector<Header>{{1, 'C', 2}, {2, 'L', 1}}));
    EXPECT_EQ(r.points,
              (std::vector<std::pair<double, double>>{{-10.5, 20.25}, {-11, 21}, {5, 6}}));
    EXPECT_FALSE(r.ended);
}

TEST(VectorReader, HeaderWithoutBlanksReadsLikeOneWithThem) {
    EXPECT_EQ(ReadAll("12C3 1 1 2 2 3 3").headers, ReadAll("12 C 3 1 1 2 2 3 3").headers);
    EXPECT_EQ(ReadAll("12C3 1 1 2 2 3 3").headers, (std::vector<Header>{{12, 'C', 3}}));
}

struct HeaderCase {
    const char* text;
    bool ok;
    Header header;
};

class VectorHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(VectorHeader, FollowsTheIntegerGrammar) {
    const HeaderCase& c = GetParam();
    CVectorReader reader;
    reader.OpenMemory(c.text, std::strlen(c.text));
    Header h{};
    EXPECT_EQ(reader.ReadHeader(h.number, h.letter, h.count), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(h, c.header) << c.text;
    }
}

// The integer grammar of VectorReader.h: decimal, octal and hexadecimal
// forms, the int32 limits and one past them, the 15-character cut, and the
// header's illegal examples.
INSTANTIATE_TEST_SUITE_P(
    Table, VectorHeader,
    testing::Values(HeaderCase{"1 C 010 ", true, {1, 'C', 8}},
                    HeaderCase{"1 C 0x10 ", true, {1, 'C', 16}},
                    HeaderCase{"1 C 0X1f ", true, {1, 'C', 31}},
                    HeaderCase{"-5 c -3 ", true, {-5, 'c', -3}},
                    HeaderCase{"+5 ~ +0 ", true, {5, '~', 0}},
                    HeaderCase{"2147483647 B 1 ", true, {INT_MAX, 'B', 1}},
                    HeaderCase{"-2147483648 B 1 ", true, {INT_MIN, 'B', 1}},
                    HeaderCase{"2147483648 B 1 ", false, {}},
                    HeaderCase{"1 C 99999999999 ", true, {1, 'C', INT_MAX}},
                    HeaderCase{"1 C -99999999999 ", true, {1, 'C', INT_MIN}},
                    // 16 digits: the first 15 are the count, the 16th the next token.
                    HeaderCase{"1 C 1234567890123456 ", true, {1, 'C', INT_MAX}},
                    HeaderCase{"1 C 0x ", false, {}}, HeaderCase{"1 C + ", false, {}},
                    HeaderCase{"C 1 1 ", false, {}}, HeaderCase{"1 C C ", false, {}},
                    HeaderCase{"1 C 3", false, {}},  // the count ends the data
                    HeaderCase{"1 C", false, {}}, HeaderCase{"", false, {}},
                    HeaderCase{" \t\r\n\v\f", false, {}}, HeaderCase{"1 C 3\x1a 1 1", false, {}},
                    HeaderCase{"08 1 ", true, {0, '8', 1}}));

struct PointCase {
    const char* text;
    bool ok;
    double lon;
};

class VectorPoint : public testing::TestWithParam<PointCase> {};

TEST_P(VectorPoint, FollowsTheDecimalGrammar) {
    const PointCase& c = GetParam();
    const std::string text = std::string("1 C 1 ") + c.text + " 7";
    CVectorReader reader;
    reader.OpenMemory(text.data(), text.size());
    Header h{};
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    double lon = -1, lat = -1;
    EXPECT_EQ(reader.ReadPoint(lon, lat), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(lon, c.lon) << c.text;
        EXPECT_EQ(lat, 7) << c.text;
    }
}

// ReadPoints, in runs of any length, reads what ReadPoint reads, and leaves
// what it cannot read to ReadPoint, which fails there as it would have.
TEST_P(VectorPoint, ReadPointsReadsTheSame) {
    const std::string text = std::string("1 C 3 1 2 ") + GetParam().text + " 7 8 9\n2 C 1 3 4";
    for (const std::int32_t run : {1, 2, 100}) {
        CVectorReader reader;
        reader.OpenMemory(text.data(), text.size());
        EXPECT_TRUE(ReadAllInRuns(reader, run) == ReadAll(text)) << text << ", runs of " << run;
    }
}

// The decimal grammar of VectorReader.h: its legal and illegal examples,
// overflow to infinity, and the 27-character limit on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, VectorPoint,
    testing::Values(PointCase{"-1.5e1", true, -15}, PointCase{"12.", true, 12},
                    PointCase{".5", true, 0.5}, PointCase{"+3", true, 3},
                    PointCase{"1E+2", true, 100}, PointCase{"2e-1", true, 0.2},
                    PointCase{"-0", true, -0.0}, PointCase{"+", false, 0}, PointCase{"-", false, 0},
                    PointCase{".", false, 0}, PointCase{"x", false, 0}, PointCase{"1e", false, 0},
                    PointCase{"1e+", false, 0}, PointCase{"e5", false, 0},
                    PointCase{".e5", false, 0}, PointCase{"1e999", true, HUGE_VAL},
                    PointCase{"123456789012345678901234567", true, 123456789012345678901234567.0},
                    PointCase{"1234567890123456789012345678", false, 0},
                    PointCase{"-1.34567890123456789012e-05", true, -1.34567890123456789012e-05},
                    PointCase{"-1.345678901234567890123e-05", false, 0}));

TEST(VectorReader, NumbersRunTogetherSplitWhereTheGrammarStops) {
    const ReadResult r = ReadAll("1 Y 2 1.5.5 1-2 3");
    EXPECT_EQ(r.points, (std::vector<std::pair<double, double>>{{1.5, 0.5}, {1, -2}}));
}

TEST(VectorReader, LastLatitudeEndingTheDataIsRead) {
    const ReadResult r = ReadAll("1 C 2 1 1 2 2");
    EXPECT_EQ(r.points.size(), 2u);
    EXPECT_FALSE(r.ended);
}

TEST(VectorReader, CountZeroAndNegativeHaveNoPoints) {
    const ReadResult r = ReadAll("1 C 0\n2 C -4\n3 L 1 9 9\n");
    EXPECT_EQ(r.headers, (std::vector<Header>{{1, 'C', 0}, {2, 'C', -4}, {3, 'L', 1}}));
    EXPECT_EQ(r.points.size(), 1u);
}

TEST(VectorReader, FailureIsSticky) {
    CVectorReader reader;
    const std::string text = "1 C 2 1 1 x 2 2 C 1 5 5";
    reader.OpenMemory(text.data(), text.size());
    Header h{};
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    double lon, lat;
    EXPECT_TRUE(reader.ReadPoint(lon, lat));
    EXPECT_FALSE(reader.ReadPoint(lon, lat));
    EXPECT_FALSE(reader.ReadHeader(h.number, h.letter, h.count));
    EXPECT_FALSE(reader.ReadPoint(lon, lat));
}

TEST(VectorReader, SkipPointsDiscardsExactlyTheCount) {
    CVectorReader reader;
    const std::string text = "1 B 2 1 1 2 2 2 C 1 5 6 ";
    reader.OpenMemory(text.data(), text.size());
    Header h{};
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    reader.SkipPoints(h.count);
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    EXPECT_EQ(h, (Header{2, 'C', 1}));
    reader.SkipPoints(0);
    reader.SkipPoints(-5);
    double lon, lat;
    ASSERT_TRUE(reader.ReadPoint(lon, lat));
    EXPECT_EQ(lon, 5);
}

TEST(VectorReader, EndOfDataByteEndsTheFile) {
    const ReadResult r = ReadAll("1 C 1 1 1\x1a 2 C 1 2 2");
    EXPECT_EQ(r.headers.size(), 1u);
}

// A reader may never look past the end of its data: every prefix of a file
// reads as a prefix of the records, ending cleanly. Each prefix is a heap
// block of exactly its length, with no terminating zero and no spare
// capacity, so that AddressSanitizer reports a read of one byte more.
TEST(VectorReader, EveryPrefixReadsAPrefixOfTheRecords) {
    const std::string text = "12C3 -1.5e1 12. .5 1 +7 -0\r\n2 L 0x2 1e2 2E-1 3 4\n";
    const ReadResult whole = ReadAll(text);
    ASSERT_EQ(whole.points.size(), 5u);
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::unique_ptr<char[]> exact(new char[n]);
        text.copy(exact.get(), n);
        const ReadResult part = ReadAll(std::string_view(exact.get(), n));
        ASSERT_LE(part.points.size(), whole.points.size()) << n;
        for (std::size_t i = 0; i < part.points.size(); ++i) {
            // A number cut short reads as a shorter number only as the very last token.
            if (i + 1 < part.points.size()) {
                EXPECT_EQ(part.points[i], whole.points[i]) << n;
            }
        }
    }
}

// The reader's fast path for short decimals must give exactly what the C
// conversion gives, to the last bit.
TEST(VectorReader, DecimalsMatchFromCharsBitForBit) {
    std::uint64_t state = 42;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    std::string text = "1 C 50000\n";
    std::vector<std::string> numbers;
    for (int i = 0; i < 100000; ++i) {
        std::string number = (next() % 2) ? "-" : "";
        const int intDigits = static_cast<int>(next() % 4);
        const int fracDigits = static_cast<int>(next() % 20);
        for (int d = 0; d < intDigits; ++d) number += static_cast<char>('0' + next() % 10);
        if (intDigits == 0 || next() % 2) {
            number += '.';
            for (int d = 0; d < fracDigits; ++d) number += static_cast<char>('0' + next() % 10);
        }
        if (number == "." || number == "-." || number == "-" || number.empty())
            number.assign(1, '7');
        numbers.push_back(number);
        text += number;
        text += i % 2 ? '\n' : ' ';
    }
    CVectorReader reader;
    reader.OpenMemory(text.data(), text.size());
    Header h{};
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        double values[2];
        ASSERT_TRUE(reader.ReadPoint(values[0], values[1]));
        for (int k = 0; k < 2; ++k) {
            const std::string& number = numbers[i + static_cast<std::size_t>(k)];
            const bool negative = number[0] == '-';
            double expected = 0;
            std::from_chars(number.data() + negative, number.data() + number.size(), expected);
            if (negative) expected = -expected;
            ASSERT_EQ(std::memcmp(&values[k], &expected, sizeof expected), 0) << number;
        }
    }
}

struct LineStartCase {
    const char* name;
    const char* text;
    std::int64_t from;
    std::int64_t expected;  // the token's offset, -1 for none
    bool headerLine;
    std::int64_t before = std::numeric_limits<std::int64_t>::max();
};

class VectorLineStart : public testing::TestWithParam<LineStartCase> {};

// A reader that moves to a line start reads from there what a reader from
// the front reads from the same offset.
TEST_P(VectorLineStart, FindsTheFirstTokenOfALine) {
    const LineStartCase& c = GetParam();
    const std::string_view text = c.text;
    CVectorReader reader;
    reader.OpenMemory(text.data(), text.size());
    const bool found = reader.SeekLineStart(c.from, c.before);
    ASSERT_EQ(found, c.expected >= 0);
    if (!found) return;
    EXPECT_EQ(reader.NextTokenOffset(), c.expected);
    EXPECT_EQ(reader.AtHeaderLine(), c.headerLine);
    if (!c.headerLine) return;
    Header h{};
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    EXPECT_EQ(ReadAll(text.substr(static_cast<std::size_t>(c.expected))).headers.front(), h);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VectorLineStart,
    testing::Values(
        LineStartCase{"AtTheStart", "1 C 1\n5 6\n", 0, 0, true},
        LineStartCase{"NextLineAfterFrom", "1 C 1\n5 6\n2 L 1\n7 8\n", 1, 6, false},
        LineStartCase{"LineStartingAtFrom", "1 C 1\n5 6\n2 L 1\n7 8\n", 10, 10, true},
        LineStartCase{"LeadingBlanksAndCrLf", "1 C 1\r\n5 6\r\n  \t2 L 1\r\n7 8\r\n", 8, 15, true},
        LineStartCase{"BlankLinesSkipped", "1 C 1\n5 6\n\n\n2 L 1\n7 8\n", 10, 12, true},
        LineStartCase{"SignedNumbers", "x\n-1 Q +3\n", 1, 2, true},
        LineStartCase{"HeaderWithPointsOnItsLine", "x\n1 C 1 5 6\n", 1, 2, false},
        LineStartCase{"DigitAsCodeLetter", "x\n1 5 1\n", 1, 2, false},
        LineStartCase{"NumberAsCodeLetter", "x\n1 .5 1\n", 1, 2, false},
        LineStartCase{"HexadecimalCount", "x\n1 C 0x10\n", 1, 2, false},
        LineStartCase{"NoNewlineAtTheEnd", "x\n1 C 1", 1, 2, false},
        LineStartCase{"RecordNumberTooLong", "x\n1234567890123456 C 1\n", 1, 2, false},
        LineStartCase{"OnlyBlanksAfter", "1 C 1\n5 6\n   \n", 7, -1, false},
        LineStartCase{"BeyondTheData", "1 C 1\n5 6\n", 50, -1, false},
        LineStartCase{"EndOfDataByteFirst", "x\n\x1a\n2 L 1\n", 1, -1, false},
        LineStartCase{"TokenJustBeforeBefore", "1 C 1\n5 6\n  \n   2 L 1\n", 7, 16, true, 17},
        LineStartCase{"TokenAtBefore", "1 C 1\n5 6\n  \n   2 L 1\n", 7, -1, false, 16},
        LineStartCase{"LongLineOverBefore", "1 C 1\n5555555555555555555555555 6\n2 L 1\n", 7, -1,
                      false, 30}),
    [](const testing::TestParamInfo<LineStartCase>& row) { return row.param.name; });

TEST(VectorReader, SeekReadsOnFromAnOffsetAfterAFailure) {
    const std::string_view text = "1 C 1\n5 6\n2 L 1\nbad\n";
    CVectorReader reader;
    reader.OpenMemory(text.data(), text.size());
    EXPECT_EQ(ReadAll(text).headers.size(), 2u);
    Header h{};
    while (reader.ReadHeader(h.number, h.letter, h.count)) reader.SkipPoints(h.count);
    reader.Seek(10);
    EXPECT_EQ(reader.NextTokenOffset(), 10);
    ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
    EXPECT_EQ(h, (Header{2, 'L', 1}));
    reader.Seek(1000);
    EXPECT_EQ(reader.NextTokenOffset(), -1);
}

class VectorFile : public testing::Test {
protected:
    void TearDown() override {
        if (!m_path.empty()) std::filesystem::remove(m_path);
    }
    std::string Write(const std::string& text) {
        m_path = std::filesystem::temp_directory_path() /
                 ("kartola-vec-" + std::to_string(::getpid()) + ".vec");
        std::ofstream(m_path, std::ios::binary) << text;
        return m_path.string();
    }
    std::filesystem::path m_path;
};

TEST_F(VectorFile, ReadsAcrossBlockBoundaries) {
    std::string text;
    const int kRecords = 20000;
    for (int i = 0; i < kRecords; ++i)
        text += std::to_string(i) + " C 2 -179.123456 -89.5 179.987654 89.25\n";
    CVectorReader reader;
    ASSERT_TRUE(reader.Open(Write(text)));
    Header h{};
    int records = 0;
    while (reader.ReadHeader(h.number, h.letter, h.count)) {
        ASSERT_EQ(h, (Header{records, 'C', 2}));
        double lon, lat;
        ASSERT_TRUE(reader.ReadPoint(lon, lat));
        ASSERT_EQ(lon, -179.123456);
        ASSERT_TRUE(reader.ReadPoint(lon, lat));
        ASSERT_EQ(lat, 89.25);
        ++records;
    }
    EXPECT_EQ(records, kRecords);
}

// Across the reader's first block end, wherever it falls in the records
// (moved by leading blanks), runs of points read what single points read:
// plain numbers, exponents, long ones, a point split across lines, CR LF,
// and blanks enough between two numbers to leave the second cut off.
TEST_F(VectorFile, ReadPointsAcrossBlockBoundaries) {
    const std::string record =
        " C 7\n-179.123456 -89.5\n1.5e1 2E-3\r\n"
        "123456789012345678901234567 -0\n0.000001\n45.25\n  .5\t+3\n7 8\n" +
        std::string(40, ' ') + "-12.5" + std::string(40, ' ') + "33.25\n";
    std::string records;
    for (int i = 0; i < 600; ++i) records += std::to_string(i % 10) + record;
    for (std::size_t lead = 0; lead < record.size() + 1; ++lead) {
        const std::string text = std::string(lead, ' ') + records;
        const std::string path = Write(text);
        for (const std::int32_t run : {1, 7, 4096}) {
            CVectorReader reader;
            ASSERT_TRUE(reader.Open(path));
            ASSERT_TRUE(ReadAllInRuns(reader, run) == ReadAll(text))
                << lead << " leading blanks, runs of " << run;
        }
    }
}

// A run stops before the first point whose first token starts at or past
// the offset given, and reads nothing of it.
TEST(VectorReader, ReadPointsStopsBeforeTheOffsetGiven) {
    const std::string text = "1 C 3 10 20\n30 40\n50 60\n";
    const auto third = static_cast<std::int64_t>(text.find("50"));
    for (const std::int64_t stopAt : {third - 1, third, third + 1}) {
        CVectorReader reader;
        reader.OpenMemory(text.data(), text.size());
        Header h{};
        ASSERT_TRUE(reader.ReadHeader(h.number, h.letter, h.count));
        std::vector<double> longitudes(3);
        std::vector<double> latitudes(3);
        const std::int32_t read = reader.ReadPoints(3, stopAt, longitudes.data(), latitudes.data());
        const std::int32_t expected = stopAt <= third ? 2 : 3;
        EXPECT_EQ(read, expected) << stopAt;
        EXPECT_EQ(longitudes[static_cast<std::size_t>(read - 1)], expected == 2 ? 30 : 50);
        EXPECT_EQ(reader.NextTokenOffset(), expected == 2 ? third : -1) << stopAt;
    }
}

// Two readers of one file read their own stretches, each with its offsets
// counted from the file's start, across the reader's blocks.
TEST_F(VectorFile, ReadersOfOneFileSeekIndependently) {
    std::string text;
    std::vector<std::int64_t> headerOffsets;
    for (int i = 0; i < 30000; ++i) {
        headerOffsets.push_back(static_cast<std::int64_t>(text.size()));
        text += std::to_string(i) + " C 2\n-179.123456 -89.5\n179.987654 89.25\n";
    }
    CVectorReader first;
    ASSERT_TRUE(first.Open(Write(text)));
    CVectorReader second;
    ASSERT_TRUE(second.OpenSame(first));
    EXPECT_EQ(second.DataSize(), static_cast<std::int64_t>(text.size()));
    Header h{};
    ASSERT_TRUE(first.ReadHeader(h.number, h.letter, h.count));
    for (const std::size_t k : {std::size_t{1}, std::size_t{10000}, std::size_t{29999}}) {
        ASSERT_TRUE(second.SeekLineStart(headerOffsets[k]));
        EXPECT_EQ(second.NextTokenOffset(), headerOffsets[k]);
        ASSERT_TRUE(second.AtHeaderLine());
        ASSERT_TRUE(second.ReadHeader(h.number, h.letter, h.count));
        EXPECT_EQ(h.number, static_cast<std::int32_t>(k));
        ASSERT_TRUE(second.SeekLineStart(headerOffsets[k] + 1));  // the point line after it
        EXPECT_FALSE(second.AtHeaderLine());
        double lon, lat;
        ASSERT_TRUE(second.ReadPoint(lon, lat));
        EXPECT_EQ(lat, -89.5);
    }
    double lon, lat;  // the first reads on where it was
    ASSERT_TRUE(first.ReadPoint(lon, lat));
    EXPECT_EQ(lon, -179.123456);
}

TEST_F(VectorFile, OpenFailsForMissingFilesAndFolders) {
    CVectorReader reader;
    EXPECT_FALSE(reader.Open("/nonexistent/world.vec"));
    EXPECT_FALSE(reader.Open(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/world.vec"));
}

// Before, a named pipe put in place of world.vec made Open wait for ever
// for a writer, and with it the window's drawing thread and the program's end.
TEST_F(VectorFile, OpenRefusesAPipeOrDeviceWithoutWaiting) {
    m_path = std::filesystem::temp_directory_path() /
             ("kartola-pipe-" + std::to_string(::getpid()) + ".vec");
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
    CVectorReader reader;
    EXPECT_FALSE(reader.Open(m_path.string()));
    EXPECT_FALSE(reader.Open("/dev/zero"));
}

}  // namespace
