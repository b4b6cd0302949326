/*
 * Cuts a file into lines inside one fixed buffer. The bytes read but not yet handed out lie
 * between m_begin and m_end; Next searches them for a line end and calls Fill when there is none.
 * An overlong line is reported once, and m_skipping makes the following call drop the rest of it.
 */
#include "files/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/FileAccess.h"

namespace {

// One read's worth: large enough that a read costs little per line.
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

// With maxLineBytes 100 the buffer holds 65637 bytes: an unfinished line of at most 100, kept by
// Fill, still leaves room for a full block.
LineReader::LineReader(int fd, std::size_t maxLineBytes)
    : m_fd(fd), m_maxLineBytes(maxLineBytes), m_buffer(maxLineBytes + 1 + kBlockBytes) {}

LineReader::~LineReader() {
    if (m_fd >= 0) ::close(m_fd);
}

bool LineReader::Fill() {
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    while (m_end < m_buffer.size()) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_why = SystemErrorText(errno);
            return false;
        }
        if (n == 0) m_atEnd = true;
        m_end += static_cast<std::size_t>(n);
        return true;
    }
    return true;
}

LineReader::Result LineReader::Next(std::string_view& line) {
    line = {};
    for (;;) {
        const char* start = m_buffer.data() + m_begin;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', m_end - m_begin));
        if (m_skipping) {
            // The rest of a line too long: nothing of it is a line of its own.
            m_begin = newline != nullptr ? static_cast<std::size_t>(newline - m_buffer.data()) + 1
                                         : m_end;
            m_skipping = newline == nullptr;
            if (m_skipping && m_atEnd) return Result::End;
            if (m_skipping && !Fill()) return Result::Failed;
            continue;
        }
        const std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : m_end - m_begin;
        // Tested before a line end is required, so an endless line is caught early; m_begin stays
        // put for the next call to skip from.
        if (length > m_maxLineBytes) {
            ++m_lineNumber;
            m_skipping = true;
            return Result::TooLong;
        }
        if (newline != nullptr || (m_atEnd && length > 0)) {
            ++m_lineNumber;
            line = std::string_view(start, length);
            if (line.ends_with('\r')) line.remove_suffix(1);
            // length still counts a CR cut from the view, so the CR is passed too.
            m_begin += newline != nullptr ? length + 1 : length;
            return Result::Line;
        }
        if (m_atEnd) return Result::End;
        if (!Fill()) return Result::Failed;
    }
}

bool LineReader::Rewind() {
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_why = SystemErrorText(errno);
        return false;
    }
    // The buffered bytes belong to the old file offset and must go with it.
    m_begin = m_end = 0;
    m_atEnd = m_skipping = false;
    m_lineNumber = 0;
    return true;
}
