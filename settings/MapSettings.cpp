#include "settings/MapSettings.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>

#include "files/FileAccess.h"
#include "settings/SettingsLocation.h"

namespace {

// The settings file as the reading rules see it: a stream of characters in
// which CR LF reads as LF, with a state that carries from field to field.
class SettingsStream {
public:
    enum class State { Good, AtEnd, Failed };

    explicit SettingsStream(std::istream& in) : m_in(*in.rdbuf()) {}

    State state() const { return m_state; }
    void fail() { m_state = State::Failed; }
    void reachEnd() { m_state = State::AtEnd; }

    // The next character without taking it, or EOF.
    int peek() {
        const int c = m_in.sgetc();
        if (c != '\r') return c;
        m_in.sbumpc();
        if (m_in.sgetc() == '\n') return '\n';
        m_in.sungetc();
        return '\r';
    }

    void take() {
        if (m_in.sbumpc() == '\r' && m_in.sgetc() == '\n') m_in.sbumpc();
    }

private:
    std::streambuf& m_in;
    State m_state = State::Good;
};

// One text line into a field of `size` bytes (room for size - 1 characters).
void ReadText(SettingsStream& in, char* field, std::size_t size) {
    field[0] = '\0';
    if (in.state() != SettingsStream::State::Good) {
        in.fail();
        return;
    }
    std::size_t taken = 0;
    int c = in.peek();
    while (c != EOF && c != '\n' && taken < size - 1) {
        field[taken++] = static_cast<char>(c);
        in.take();
        c = in.peek();
    }
    field[taken] = '\0';
    if (c == '\n') {
        // Also after a full field, so that a text that fills it reads back whole.
        in.take();
    } else if (c == EOF) {
        if (taken == 0) {
            in.fail();
        } else {
            in.reachEnd();
        }
    }
}

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int DigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// One integer by the rules of a C "%i" conversion: a leading 0 means octal,
// 0x hexadecimal. A value beyond 32 bits saturates and fails the stream.
void ReadInteger(SettingsStream& in, std::int32_t& field) {
    if (in.state() != SettingsStream::State::Good) {
        in.fail();
        return;
    }
    int c = in.peek();
    while (IsSpace(c)) {
        in.take();
        c = in.peek();
    }
    if (c == EOF) {
        in.fail();
        return;
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.take();
        c = in.peek();
    }
    if (DigitValue(c) > 9) {
        field = 0;
        in.fail();
        return;
    }
    int base = 10;
    if (c == '0') {
        base = 8;
        in.take();
        c = in.peek();
        if (c == 'x' || c == 'X') {
            in.take();
            if (DigitValue(in.peek()) < 16) {
                base = 16;
                c = in.peek();
            } else {
                c = in.peek();  // "0x" with no hex digit is the number 0
                base = 0;
            }
        }
    }
    long long value = 0;
    bool overflow = false;
    while (base != 0 && c != EOF && DigitValue(c) < base) {
        value = value * base + DigitValue(c);
        if (value > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            value = static_cast<long long>(INT_MAX) + 1;
        }
        in.take();
        c = in.peek();
    }
    if (negative) value = -value;
    if (overflow || value > INT_MAX || value < INT_MIN) {
        field = value < 0 ? INT_MIN : INT_MAX;
        in.fail();
        return;
    }
    field = static_cast<std::int32_t>(value);
    if (c == EOF) in.reachEnd();
}

// The settings file as a stream: read a block at a time, never throwing,
// and keeping the reason of a failed read. One character stays behind each
// block for SettingsStream's look past a CR.
class FileReadBuffer : public std::streambuf {
public:
    explicit FileReadBuffer(int fd) : m_fd(fd) { setg(m_block, m_block + 1, m_block + 1); }
    ~FileReadBuffer() override { ::close(m_fd); }
    FileReadBuffer(const FileReadBuffer&) = delete;
    FileReadBuffer& operator=(const FileReadBuffer&) = delete;

    int error() const { return m_error; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (m_error != 0) return traits_type::eof();
        m_block[0] = egptr()[-1];
        ssize_t n;
        do {
            n = ::read(m_fd, m_block + 1, sizeof m_block - 1);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0) m_error = errno;
            return traits_type::eof();
        }
        setg(m_block, m_block + 1, m_block + 1 + n);
        return traits_type::to_int_type(m_block[1]);
    }

private:
    int m_fd;
    int m_error = 0;
    char m_block[4096] = {};
};

}  // namespace

void MapSettings::SetDefaults() {
    m_nMapType = MAPTYPE_GREATCIRCLE;
    m_bThickLines = 1;
    m_bContinents = 1;
    m_bLakes = 1;
    m_bBorders = 1;
    m_bDegrees = 1;
    SetText(m_szLatitude, DefaultHome::kLatitude);
    SetText(m_szLongitude, DefaultHome::kLongitude);
    SetText(m_szRadius, DefaultHome::kRadiusKm);
    SetText(m_szLocation, DefaultHome::kLocation);
    m_bRedLettering = 1;
}

MapSettings::LoadResult MapSettings::Load(const std::string& path, std::string& why) {
    SetDefaults();
    const int fd = OpenInputFile(path, why);
    if (fd < 0) return why == kMissingFileText ? LoadResult::Missing : LoadResult::Unreadable;
    FileReadBuffer file(fd);
    std::istream in(&file);
    Read(in);
    if (file.error() == 0) return LoadResult::Read;
    why = "cannot be read: " + SystemErrorText(file.error());
    SetDefaults();  // not the part that came before the failure
    return LoadResult::Unreadable;
}

void MapSettings::Read(std::istream& in) {
    SetDefaults();  // the integers that find no number keep these
    SettingsStream stream(in);
    ReadText(stream, m_szLocation, kLocationSize);
    ReadText(stream, m_szLatitude, kLatitudeSize);
    ReadText(stream, m_szLongitude, kLongitudeSize);
    ReadText(stream, m_szRadius, kRadiusSize);
    for (std::int32_t* field : {&m_bRedLettering, &m_bContinents, &m_bBorders, &m_bLakes,
                                &m_bDegrees, &m_bThickLines, &m_nMapType}) {
        ReadInteger(stream, *field);
    }
}

std::string MapSettings::ToFileText() const {
    std::string text;
    for (const char* line : {m_szLocation, m_szLatitude, m_szLongitude, m_szRadius}) {
        text += line;
        text += "\r\n";
    }
    for (std::int32_t value : {m_bRedLettering, m_bContinents, m_bBorders, m_bLakes, m_bDegrees,
                               m_bThickLines, m_nMapType}) {
        text += std::to_string(value);
        text += "\r\n";
    }
    return text;
}

bool MapSettings::Save(const std::string& path, std::string& why) const {
    return WriteSettingsText(path, ToFileText(), why);
}
