/*
 * Runs LineReader over temporary files and writes down what each call of Next gives, as the line's
 * number and its text or a mark. FileHolding makes the descriptor, Steps drains the reader into a
 * list, and each test compares that list with the one expected. The limits are small, mostly 8
 * bytes, so that short texts reach them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/LineReader.h"

namespace {

// A file holding `text`, already unlinked: its descriptor keeps it.
int FileHolding(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed so that the bytes are in the file before the descriptor is used on its own.
    std::fflush(file);
    // fclose closes the stream's own descriptor, so a duplicate is taken first. It shares the file
    // offset, which stands at the end after the writing and has to go back to 0 before a reader
    // can find the text.
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Every step the reader takes: a line's text, or "<too long>", to the end.
std::vector<std::string> Steps(LineReader& reader) {
    std::vector<std::string> steps;
    std::string_view line;
    // Each continue goes on with this loop, not the switch; only End and Failed leave it, and a
    // failure is put in the list so that the comparison shows its reason.
    for (;;) {
        switch (reader.Next(line)) {
            case LineReader::Result::Line:
                steps.push_back(std::to_string(reader.LineNumber()) + ":" + std::string(line));
                continue;
            case LineReader::Result::TooLong:
                steps.push_back(std::to_string(reader.LineNumber()) + ":<too long>");
                continue;
            case LineReader::Result::End:
                return steps;
            case LineReader::Result::Failed:
                steps.push_back("failed: " + reader.Why());
                return steps;
        }
    }
}

using Lines = std::vector<std::string>;

TEST(LineReader, ReadsLfCrLfAndALastLineWithoutEnd) {
    LineReader reader(FileHolding("one\ntwo\r\n\nthree"), 8);
    EXPECT_EQ(Steps(reader), (Lines{"1:one", "2:two", "3:", "4:three"}));
}

TEST(LineReader, PassesOverALineTooLongAndGoesOn) {
    // Longer than the reader's whole block, so that the skip spans reads.
    LineReader reader(FileHolding("ok\n" + std::string(200000, 'x') + "\r\nafter\n"), 8);
    EXPECT_EQ(Steps(reader), (Lines{"1:ok", "2:<too long>", "3:after"}));
}

TEST(LineReader, TakesALineOfExactlyItsLimit) {
    // Eight bytes fit a limit of 8 and nine do not; the line end is not counted.
    LineReader reader(FileHolding("12345678\n123456789\n"), 8);
    EXPECT_EQ(Steps(reader), (Lines{"1:12345678", "2:<too long>"}));
}

TEST(LineReader, ReadsAgainFromTheStartAfterRewind) {
    LineReader reader(FileHolding("a\nb\n"), 8);
    EXPECT_EQ(Steps(reader), (Lines{"1:a", "2:b"}));
    ASSERT_TRUE(reader.Rewind());
    // The line numbers start again at 1 as well, not only the text.
    EXPECT_EQ(Steps(reader), (Lines{"1:a", "2:b"}));
}

TEST(LineReader, ReadsLinesAcrossManyBlocks) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += std::to_string(i) + "\n";
    LineReader reader(FileHolding(text), 16);
    const Lines steps = Steps(reader);
    ASSERT_EQ(steps.size(), 50000u);
    EXPECT_EQ(steps[12345], "12346:12345");
    EXPECT_EQ(steps.back(), "50000:49999");
}

}  // namespace
