#include "vector/VectorReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>

#include "files/FileAccess.h"
#include "text/DecimalText.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
// Enough for any token and the character after it.
constexpr std::ptrdiff_t kLookahead = 32;
constexpr int kMaxIntegerChars = 15;
constexpr int kMaxDecimalChars = 27;
// A header line longer than this is not recognised by its look.
constexpr std::ptrdiff_t kHeaderLineBytes = 64;
constexpr char kEndOfData = 0x1A;
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space within a line.
bool IsBlank(char c) { return c != '\n' && IsSpace(c); }

// Skips an optional sign and decimal digits; null when there are none or
// too many for an integer.
const char* SkipDecimalInteger(const char* p, const char* end) {
    const char* const start = p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    const char* const digits = p;
    while (p != end && IsDigit(*p)) ++p;
    return p == digits || p - start > kMaxIntegerChars ? nullptr : p;
}

// Skips one or more blanks; null when there is none.
const char* SkipBlanks(const char* p, const char* end) {
    if (p == end || !IsBlank(*p)) return nullptr;
    while (p != end && IsBlank(*p)) ++p;
    return p;
}

// "12 C 345" and nothing else up to the newline: a decimal record number, a
// code letter that cannot start a number and a decimal point count. No line
// of points looks like this; a header written another way is simply not
// recognised.
bool LooksLikeHeaderLine(const char* p, const char* end) {
    p = SkipDecimalInteger(p, end);
    if (p) p = SkipBlanks(p, end);
    if (!p || p == end || IsSpace(*p) || IsDigit(*p) || *p == '+' || *p == '-' || *p == '.')
        return false;
    p = SkipBlanks(p + 1, end);
    if (p) p = SkipDecimalInteger(p, end);
    if (!p) return false;
    while (p != end && IsBlank(*p)) ++p;
    return p != end && *p == '\n';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

CVectorReader::CVectorReader() : m_buffer(new char[kBlockBytes]) {}

CVectorReader::~CVectorReader() { Close(); }

bool CVectorReader::Open(const std::string& path) {
    Close();
    std::string why;
    const int fd = OpenInputFile(path, why);
    if (fd < 0) return false;
    struct stat status;
    m_dataSize = ::fstat(fd, &status) == 0 ? status.st_size : 0;
    m_fd = fd;
    Seek(0);
    return true;
}

void CVectorReader::OpenMemory(const char* data, std::size_t size) {
    Close();
    const void* stop = std::memchr(data, kEndOfData, size);
    m_memory = data;
    m_dataSize = stop ? static_cast<const char*>(stop) - data : static_cast<std::int64_t>(size);
    Seek(0);
}

bool CVectorReader::OpenSame(const CVectorReader& other) {
    Close();
    if (other.m_fd < 0 && !other.m_memory) return false;
    if (other.m_fd >= 0) {
        m_fd = ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0) return false;
    }
    m_memory = other.m_memory;
    m_dataSize = other.m_dataSize;
    Seek(0);
    return true;
}

void CVectorReader::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_memory = nullptr;
    m_base = m_pos = m_end = nullptr;
    m_sourceDone = true;
}

void CVectorReader::Seek(std::int64_t offset) {
    m_failed = false;
    if (m_memory) {
        m_base = m_memory;
        m_baseOffset = 0;
        m_end = m_memory + m_dataSize;
        m_pos = m_memory + std::clamp<std::int64_t>(offset, 0, m_dataSize);
        m_sourceDone = true;
    } else if (m_fd >= 0) {
        m_base = m_pos = m_end = m_buffer.get();
        m_baseOffset = m_readOffset = std::max<std::int64_t>(offset, 0);
        m_sourceDone = false;
    }
}

// Moves what is left to the front of the buffer and reads the next block
// behind it. False when no byte was added.
bool CVectorReader::Refill() {
    if (m_sourceDone) return false;
    char* const buffer = m_buffer.get();
    const std::size_t left = static_cast<std::size_t>(m_end - m_pos);
    std::memmove(buffer, m_pos, left);
    m_baseOffset = Offset();
    m_base = buffer;
    ssize_t n;
    do {
        n = ::pread(m_fd, buffer + left, kBlockBytes - left, m_readOffset);
    } while (n < 0 && errno == EINTR);
    if (n > 0) m_readOffset += n;
    m_pos = buffer;
    m_end = buffer + left;
    if (n <= 0) {
        m_sourceDone = true;  // end of file, or an error that ends the data alike
        return false;
    }
    const void* stop = std::memchr(m_end, kEndOfData, static_cast<std::size_t>(n));
    if (stop) {
        m_end = static_cast<const char*>(stop);
        m_sourceDone = true;
        return m_end != buffer + left;
    }
    m_end += n;
    return true;
}

// Skips white space and makes sure a whole token is in the buffer. False
// when the data end first.
bool CVectorReader::SkipSpace() {
    for (;;) {
        while (m_pos != m_end && IsSpace(*m_pos)) ++m_pos;
        if (m_end - m_pos >= kLookahead || m_sourceDone) return m_pos != m_end;
        Refill();  // adds bytes or marks the source done
    }
}

std::int64_t CVectorReader::NextTokenOffset() { return SkipSpace() ? Offset() : -1; }

// False when the data end or byte `before` comes first.
bool CVectorReader::SkipPastNewline(std::int64_t before) {
    for (;;) {
        const std::int64_t left = before - Offset();
        if (left <= 0) return false;
        const auto span = static_cast<std::size_t>(std::min<std::int64_t>(m_end - m_pos, left));
        const void* newline = std::memchr(m_pos, '\n', span);
        if (newline) {
            m_pos = static_cast<const char*>(newline) + 1;
            return true;
        }
        m_pos += span;
        if (m_pos == m_end && !Refill()) return false;
    }
}

// Skips white space up to byte `before`; false when no token starts first.
bool CVectorReader::SkipSpaceBefore(std::int64_t before) {
    for (;;) {
        const std::int64_t left = before - Offset();
        if (left <= 0) return false;
        const char* const stop = m_pos + std::min<std::int64_t>(m_end - m_pos, left);
        while (m_pos != stop && IsSpace(*m_pos)) ++m_pos;
        if (m_pos != stop) return SkipSpace();  // a token, whole in the buffer
        if (m_pos == m_end && !Refill()) return false;
    }
}

bool CVectorReader::SeekLineStart(std::int64_t from, std::int64_t before) {
    // A line that starts at `from` follows a newline just before it.
    Seek(from - 1);
    if (from > 0 && !SkipPastNewline(before)) return false;
    return SkipSpaceBefore(before);
}

bool CVectorReader::AtHeaderLine() {
    if (!SkipSpace()) return false;
    while (m_end - m_pos < kHeaderLineBytes && Refill()) {
    }
    return LooksLikeHeaderLine(m_pos, m_end);
}

bool CVectorReader::AtEndOfData() {
    if (m_pos != m_end) return false;
    return !Refill();
}

bool CVectorReader::ReadInteger(std::int64_t& value) {
    if (!SkipSpace()) return false;
    const char* p = m_pos;
    const char* const limit = p + std::min<std::ptrdiff_t>(m_end - p, kMaxIntegerChars);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p != limit && *p == '0') {
        base = 8;
        if (p + 1 != limit && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        }
    }
    const char* const digits = p;
    std::int64_t result = 0;
    for (; p != limit && DigitValue(*p) < base; ++p) result = result * base + DigitValue(*p);
    if (p == digits) return false;
    value = negative ? -result : result;
    m_pos = p;
    return true;
}

namespace {

// The decimal number at `p`, which is not white space, with the whole
// token before `end`; null when there is none.
inline const char* ParseDecimal(const char* p, const char* end, double& value) {
    const char* const start = p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const char* const mantissa = p;

    // The digits are gathered into an integer while they are scanned; it is
    // used only when there are few enough of them to be exact.
    std::uint64_t digits = 0;
    const char* const integerDigits = p;
    for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    const auto integerCount = p - integerDigits;
    const char* fractionDigits = p;
    if (p != end && *p == '.') {
        fractionDigits = ++p;
        for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    const auto fractionCount = p - fractionDigits;
    const bool seenDigit = integerCount + fractionCount > 0;
    bool plain = true;  // no exponent
    if (p != end && (*p == 'e' || *p == 'E')) {
        if (!seenDigit) return nullptr;
        plain = false;
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        const char* const exponentDigits = p;
        while (p != end && IsDigit(*p)) ++p;
        if (p == exponentDigits) return nullptr;
    }
    if (!seenDigit) return nullptr;
    if (p - start > kMaxDecimalChars) return nullptr;

    // Up to 15 digits are an exact double, and so is 10^n up to n = 22: one
    // division rounds once, to the correctly rounded value from_chars gives.
    if (plain && integerCount + fractionCount <= 15) {
        value = static_cast<double>(digits) / kPowersOfTen[fractionCount];
    } else {
        const auto error = std::from_chars(mantissa, p, value, std::chars_format::general).ec;
        if (error == std::errc::result_out_of_range) {
            value = ReadDecimalPrefix(
                std::string_view(mantissa, static_cast<std::size_t>(p - mantissa)));
        }
    }
    if (negative) value = -value;
    return p;
}

}  // namespace

bool CVectorReader::ReadDecimal(double& value) {
    if (!SkipSpace()) return false;
    const char* const after = ParseDecimal(m_pos, m_end, value);
    if (after == nullptr) return false;
    m_pos = after;
    return true;
}

bool CVectorReader::ReadHeader(std::int32_t& recordNumber, char& codeLetter,
                               std::int32_t& pointCount) {
    if (m_failed) return false;
    std::int64_t number = 0;
    std::int64_t count = 0;
    bool ok = ReadInteger(number) && number >= INT32_MIN && number <= INT32_MAX;
    ok = ok && SkipSpace();
    if (ok) codeLetter = *m_pos++;
    ok = ok && ReadInteger(count) && !AtEndOfData();
    if (!ok) {
        m_failed = true;
        return false;
    }
    recordNumber = static_cast<std::int32_t>(number);
    pointCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX));
    return true;
}

bool CVectorReader::ReadPoint(double& longitude, double& latitude) {
    if (m_failed) return false;
    if (!ReadDecimal(longitude) || !ReadDecimal(latitude)) {
        m_failed = true;
        return false;
    }
    return true;
}

// ReadPoint's reading, point after point with the place kept at hand. A
// point is left to ReadPoint where a token might reach past the bytes in
// the buffer (the buffer is then filled) or does not read.
std::int32_t CVectorReader::ReadPoints(std::int32_t count, std::int64_t stopAt, double* longitudes,
                                       double* latitudes) {
    if (m_failed) return 0;
    const char* const end = m_end;
    const auto tokenFits = [&](const char* p) {
        return p != end && (end - p >= kLookahead || m_sourceDone);
    };
    const char* p = m_pos;
    std::int32_t read = 0;
    for (; read < count; ++read) {
        while (p != end && IsSpace(*p)) ++p;
        if (!tokenFits(p) || OffsetOf(p) >= stopAt) break;
        double longitude;
        double latitude;
        const char* q = ParseDecimal(p, end, longitude);
        if (q == nullptr) break;
        while (q != end && IsSpace(*q)) ++q;
        if (!tokenFits(q)) break;
        q = ParseDecimal(q, end, latitude);
        if (q == nullptr) break;
        longitudes[read] = longitude;
        latitudes[read] = latitude;
        p = q;
    }
    m_pos = p;
    return read;
}

void CVectorReader::SkipPoints(std::int32_t count) {
    double longitude;
    double latitude;
    for (std::int32_t i = 0; i < count && ReadPoint(longitude, latitude); ++i) {
    }
}
