#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file a line at a time through one block of memory, so that
// memory stays the same whatever the file's size. A line ends at LF; a CR
// before it goes, so that a file saved with CR LF reads the same. A line
// longer than the reader takes is told as such and passed over, and the
// lines after it read as usual.
class LineReader {
public:
    // Reads the open file `fd`, which it closes when done; lines of up to
    // `maxLineBytes` bytes, not counting the line end.
    LineReader(int fd, std::size_t maxLineBytes);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    enum class Result { Line, TooLong, End, Failed };

    // The next line in `line`, valid until the next call. TooLong leaves
    // `line` empty and the line counted; Failed gives the system's reason
    // in Why().
    Result Next(std::string_view& line);

    // The number of the line Next gave last, from 1.
    std::int64_t LineNumber() const { return m_lineNumber; }

    // Back to the file's first line: a regular file can be read twice.
    // False, with the reason in Why(), when it cannot.
    bool Rewind();

    const std::string& Why() const { return m_why; }

private:
    bool Fill();

    int m_fd;
    std::size_t m_maxLineBytes;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    bool m_skipping = false;  // within a line too long, up to its end
    std::int64_t m_lineNumber = 0;
    std::string m_why;
};
