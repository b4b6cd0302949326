#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

// Reads world.vec front to back, one record header or point at a time.
//
// The file is a sequence of white-space separated tokens forming records:
//   record number  integer, within 32 bits            "12"
//   code letter    one non-blank character            "C"
//   point count    integer, saturating at 32 bits     "3", "010" (8), "0x10" (16)
//   points         count x (longitude latitude)       "-1.5e1 12." (-15, 12)
// Integers: optional sign, then decimal, "0" octal or "0x" hexadecimal
// digits, at most 15 characters (what follows is the next token). Decimals:
// optional sign, digits with at most one ".", optional exponent with at
// least one digit, at most 27 characters. "12C3" reads like "12 C 3".
// Illegal: "+", ".", "1e", "abc", "0x" and a 28-character number.
// CR LF reads as LF and a byte 0x1A ends the data.
//
// The first failed read makes every later read fail. A point count that
// ends exactly at the end of the data fails its header; a latitude that does
// so is still read. The file is read in large blocks: memory does not grow
// with the file, and no read allocates.
//
// Several readers can share one source and read different stretches of it
// at once (OpenSame and Seek): the drawing pass parses a file on both cores
// that way, each reader from the start of a line (SeekLineStart), and checks
// where they meet.
//
// The reader sits on cache lines of its own: the drawing pass reads it on a
// worker thread, which moves its position for every point, while the
// drawing thread reads its neighbours on the stack (see PointMapper).
class alignas(64) CVectorReader {
public:
    CVectorReader();
    ~CVectorReader();
    CVectorReader(const CVectorReader&) = delete;
    CVectorReader& operator=(const CVectorReader&) = delete;

    // Opens `path` for reading without creating or locking it, and without
    // waiting on a pipe swapped in for it. False when it does not exist,
    // cannot be read or is not a regular file.
    bool Open(const std::string& path);

    // Reads from memory instead of a file, for tests and fuzzing.
    void OpenMemory(const char* data, std::size_t size);

    // Reads what `other` reads, from its beginning, without disturbing it.
    // False when the file cannot be opened again.
    bool OpenSame(const CVectorReader& other);

    // The size of the data in bytes: the file's size when it was opened.
    std::int64_t DataSize() const { return m_dataSize; }

    // The next read starts at byte `offset` of the data, as if a record
    // began there, with no failure behind it.
    void Seek(std::int64_t offset);

    // Moves to the first token on a line that starts at or after byte
    // `from` (blank lines are passed over), or to the first token of the data
    // for 0. False, with the position undefined, when there is none before
    // byte `before`; the search reads no further.
    bool SeekLineStart(std::int64_t from,
                       std::int64_t before = std::numeric_limits<std::int64_t>::max());

    // Whether the next token begins a line's worth that looks like a record
    // header alone on its line ("12 C 345"). No line of points looks like
    // one; a header written another way ("12C3", a digit as its letter, a
    // hexadecimal count, points on its line) is not recognised.
    bool AtHeaderLine();

    // The offset of the next token after white space, -1 at the end of the
    // data. Two readers at the same token offset read the same from there on.
    std::int64_t NextTokenOffset();

    bool ReadHeader(std::int32_t& recordNumber, char& codeLetter, std::int32_t& pointCount);
    bool ReadPoint(double& longitude, double& latitude);

    // Reads up to `count` points as ReadPoint does, into the arrays, while
    // each one's first token starts before byte `stopAt`; how many were
    // read. It may stop short of `count` anywhere a point is not plainly
    // written, and never fails: ReadPoint then reads the next point, or
    // fails, as it would have.
    std::int32_t ReadPoints(std::int32_t count, std::int64_t stopAt, double* longitudes,
                            double* latitudes);

    // Reads and discards `count` points; none when `count` is 0 or below.
    void SkipPoints(std::int32_t count);

    void Close();

private:
    bool SkipSpace();
    bool Refill();
    bool ReadInteger(std::int64_t& value);
    bool ReadDecimal(double& value);
    bool AtEndOfData();
    bool SkipPastNewline(std::int64_t before);
    bool SkipSpaceBefore(std::int64_t before);
    std::int64_t OffsetOf(const char* p) const { return m_baseOffset + (p - m_base); }
    std::int64_t Offset() const { return OffsetOf(m_pos); }

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
    const char* m_memory = nullptr;  // OpenMemory's data, up to its end of data
    const char* m_base = nullptr;    // the byte at m_baseOffset of the data
    std::int64_t m_baseOffset = 0;
    std::int64_t m_readOffset = 0;  // where the next read of the file starts
    std::int64_t m_dataSize = 0;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    bool m_sourceDone = true;  // nothing more to read beyond m_end
    bool m_failed = false;
};
