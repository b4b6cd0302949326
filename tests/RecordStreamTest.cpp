/*
 * Checks that a record stream, which reads vector data in chunks, yields the same items as one
 * reader going through the data from front to back. Both sequences are turned into lines of text
 * and compared whole, with chunk sizes from one byte to a megabyte. Pass holds the request and the
 * mapper that both sides share, so a difference can only come from the reading. The same
 * comparison is made from memory and from a file, and a last test abandons a stream after its
 * first item.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordStreamReference.h"
#include "geo/MapFrame.h"
#include "render/RecordStream.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

using Kind = RecordStream::Kind;

// An item as a comparable line of text.
std::string Describe(const RecordStream::Item& item) {
    // Only the fields that count for the kind are written, so a mismatch shows up as a readable
    // line in the test output.
    switch (item.kind) {
        case Kind::Header:
            return std::string("header ") + item.codeLetter + " " + std::to_string(item.count);
        case Kind::Point:
            return std::to_string(item.device.x) + "," + std::to_string(item.device.y);
        case Kind::Failure:
            return "failure";
        case Kind::End:
            return "end";
    }
    return "?";
}

// The request must stay declared before the mapper: members are initialised in that order, and the
// mapper and its frame are made from the request.
struct Pass {
    Pass() : request(MapRequestFromSettings(MapSettings())), mapper(request, Frame(request)) {
        request.continents = true;
        request.lakes = true;
        request.borders = false;  // B records are skipped
    }
    // Static because it is called while the object is still being built.
    static MapFrame Frame(const MapRequest& request) {
        MapFrame frame;
        frame.SetupMapFrame(request, false, 1920, 1080, 900, 900);
        return frame;
    }
    MapRequest request;
    PointMapper mapper;
};

// What one reader gives, reading from the front: the items of the pass.
std::vector<std::string> ReadInOrder(CVectorReader& reader, const Pass& pass) {
    std::vector<std::string> items;
    // The letter test has to agree with Pass, where borders are off. If one is changed alone, the
    // two sides differ on every B record.
    for (const RecordStream::Item& item :
         ReadAsOneReader(reader, pass.mapper, [](char letter) { return letter != 'B'; }))
        items.push_back(Describe(item));
    return items;
}

// Drains the stream. The closing End or Failure is part of the result, and Next is not called
// again after it.
std::vector<std::string> Stream(CVectorReader& reader, const Pass& pass, std::int64_t chunkBytes) {
    RecordStream stream(
        reader, pass.request, pass.mapper, [] { return false; }, chunkBytes);
    std::vector<std::string> items;
    for (;;) {
        const RecordStream::Item& item = stream.Next();
        items.push_back(Describe(item));
        if (item.kind == Kind::End || item.kind == Kind::Failure) return items;
    }
}

// Produces the same text on each call. The code letters repeat every five records, so `letters`
// needs at least five characters.
std::string Records(int count, int pointsEach, const char* letters = "CLBIY") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The count varies from record to record and can be zero. With pointsEach 12, records 0, 1
        // and 2 get 0, 7 and 14 % 13 = 1 points.
        const int points = (i * 7) % (pointsEach + 1);
        text += std::to_string(i) + " " + letters[i % 5] + " " + std::to_string(points) + "\n";
        for (int p = 0; p < points; ++p)
            text += std::to_string(-170 + (i * 13 + p * 3) % 340) + "." + std::to_string(p % 10) +
                    " " + std::to_string(-80 + (i + p) % 160) + ".25\n";
    }
    return text;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct StreamCase {
    const char* name;
    std::string text;
};

class RecordStreamChunks : public testing::TestWithParam<StreamCase> {};

// Whatever the chunks and wherever their guesses go wrong, the stream
// gives exactly what one reader from the front gives.
TEST_P(RecordStreamChunks, GivesWhatOneReaderGives) {
    const std::string& text = GetParam().text;
    const Pass pass;
    CVectorReader reference;
    reference.OpenMemory(text.data(), text.size());
    const std::vector<std::string> expected = ReadInOrder(reference, pass);
    // One byte puts a cut at every possible place, while 1 << 20 is larger than any of the texts
    // listed below.
    for (const std::int64_t chunkBytes : {1, 5, 16, 64, 333, 4096, 1 << 20}) {
        // A new reader for each size, so that each stream starts at the front of the data.
        CVectorReader reader;
        reader.OpenMemory(text.data(), text.size());
        EXPECT_EQ(Stream(reader, pass, chunkBytes), expected) << "chunks of " << chunkBytes;
    }
}

// The texts are chosen to make a start in the middle of the data hard: headers sharing a line with
// points, code letters that are digits, points split over lines, and counts too large or too small
// for what follows.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordStreamChunks,
    testing::Values(
        StreamCase{"Empty", ""}, StreamCase{"BlanksOnly", " \n\n\t\n"},
        StreamCase{"ManyRecords", Records(300, 12)},
        StreamCase{"OneLongRecord", "1 C 1\n5 5\n7 C 3000\n" +
                                        [] {
                                            // About 27 KB of points in one record, so even chunks
                                            // of 4096 bytes fall wholly inside it. The short L
                                            // record after it must still be found.
                                            std::string points;
                                            for (int i = 0; i < 3000; ++i)
                                                points += std::to_string(i % 360 - 180) + " 45.5\n";
                                            return points + "8 L 1\n1 2\n";
                                        }()},
        StreamCase{"HiddenRecordsAcrossChunks", Records(120, 40, "BBCBB")},
        StreamCase{"HeadersAmongPointsOnALine",
                   "1 C 2 10 20 30 40 2 L 1 5 6\n3 C 1\n7 8\n4 C 2 1 1\n2 2\n" + Records(40, 5)},
        StreamCase{"CodeLettersThatAreDigitsAndHexCounts",
                   Records(30, 4) + "90 5 2\n1 2\n3 4\n91 C 0x2\n5 6\n7 8\n" + Records(30, 4)},
        StreamCase{"FailureLateInTheFile",
                   Records(60, 6) + "70 C 3\n1 2\n3 oops\n" + Records(5, 3)},
        StreamCase{"CountPastTheEnd", Records(60, 6) + "70 C 30\n1 2\n3 4\n"},
        StreamCase{"EndOfDataByte", Records(60, 6) + "\x1a" + Records(60, 6)},
        StreamCase{"CrLfAndLeadingBlanks",
                   [] {
                       std::string text;
                       // Each line end becomes a carriage return, a line feed and two blanks, so
                       // the line after it starts with blanks.
                       for (const char c : Records(80, 6))
                           text += c == '\n' ? "\r\n  " : std::string(1, c);
                       return text;
                   }()},
        StreamCase{"HeaderEndingTheData", Records(60, 6) + "70 C 3"},
        StreamCase{"LongRecordsAcrossChunks", Records(12, 400)},
        StreamCase{"PointsSplitAcrossLines",
                   Records(20, 6) + "70 C 4\n1\n2\n3\n4\n5\n6\n7\n8\n" + Records(20, 6)},
        StreamCase{"CountPastTheNextHeader",
                   Records(20, 6) + "70 C 5\n1 2\n3 4\n80 C 1\n5 6\n" + Records(20, 6)},
        StreamCase{"CountShortOfThePoints",
                   Records(20, 6) + "70 C 1\n1 2\n3 4\n80 C 1\n5 6\n" + Records(20, 6)},
        StreamCase{"HiddenRecordFailing", Records(20, 6) + "70 B 5\n1 2\nx\n" + Records(20, 6)},
        StreamCase{"OneLineOverManyChunks", Records(20, 6) + "70 C 400\n" +
                                                [] {
                                                    // About 3 KB without a line break, so with chunks of
                                                    // 333 bytes several in a row contain no start of a
                                                    // line.
                                                    std::string line;
                                                    for (int i = 0; i < 400; ++i)
                                                        line += std::to_string(i % 90) + " 12.5 ";
                                                    return line + "\n";
                                                }() +
                                                Records(20, 6)}),
    [](const testing::TestParamInfo<StreamCase>& row) { return row.param.name; });

// The same through a file, whose reader reads in blocks of its own.
TEST(RecordStreamFile, GivesWhatOneReaderGives) {
    // The first part alone holds about 120,000 points, some 1.4 MB, so even the largest chunk size
    // below does not cover the file.
    const std::string text = Records(4000, 60) + Records(40, 5000);
    // The process id keeps test runs that go on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kartola-stream-" + std::to_string(::getpid()) + ".vec");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    const Pass pass;
    CVectorReader reference;
    ASSERT_TRUE(reference.Open(path.string()));
    const std::vector<std::string> expected = ReadInOrder(reference, pass);
    for (const std::int64_t chunkBytes : {1000, 65536, 1 << 20}) {
        CVectorReader reader;
        ASSERT_TRUE(reader.Open(path.string()));
        EXPECT_EQ(Stream(reader, pass, chunkBytes), expected) << "chunks of " << chunkBytes;
    }
    std::filesystem::remove(path);
}

// A stream left early ends its workers, which wait for room or skip a
// hidden record of many points.
TEST(RecordStreamStop, LeftEarlyEndsItsWorkers) {
    // The hidden record announces 100 million points but only 200,000 follow, enough to keep a
    // worker busy skipping.
    std::string text = Records(3000, 60) + "1 B 100000000\n";
    for (int i = 0; i < 200000; ++i) text += "1 2\n";
    const Pass pass;
    for (const std::int64_t chunkBytes : {256, 1 << 20}) {
        CVectorReader reader;
        reader.OpenMemory(text.data(), text.size());
        // Declared after the reader and so destroyed before it: the stream ends while the reader
        // still exists. The test passes by reaching the end of the loop without hanging.
        RecordStream stream(
            reader, pass.request, pass.mapper, [] { return false; }, chunkBytes);
        // The text starts with "0 C 0", a shown record, so the first item is its header.
        EXPECT_EQ(stream.Next().kind, Kind::Header);
    }
}

}  // namespace
