/*
 * Turns the daemon's byte stream into replies, and replies into ranges and positions. The reader
 * gathers bytes into lines and lines into a reply, which an RPRT line closes; what is unfinished
 * stays in the reader between calls. The parsers then look for labelled values first and fall back
 * on bare numbers in a fixed order. Numbers are read strictly, so a damaged value makes the parse
 * fail instead of passing as an angle.
 */
#include "rotator/RotatorReply.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Returns a view into the text it was given, so that text must outlive the result; a text of
// blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole finite number, nothing before or after it but blanks.
std::optional<double> FiniteNumber(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars takes a minus sign but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // The test on stop refuses "12abc", and isfinite refuses "nan" and "inf", which from_chars
    // accepts as numbers.
    if (text.empty() || failure != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
    return value;
}

// What follows "name" and then ':' or '=' on `line`, or nothing.
std::optional<std::string_view> ValueAfter(std::string_view line, std::string_view name) {
    line = Trimmed(line);
    if (!line.starts_with(name)) return std::nullopt;
    line.remove_prefix(name.size());
    // The separator must follow the name at once, so a longer label that merely begins with the
    // name does not match. "min_az=-180" gives "-180".
    if (line.empty() || (line.front() != ':' && line.front() != '=')) return std::nullopt;
    return line.substr(1);
}

// The named angles of a reply, when each appears with a finite value; a
// name may have other spellings after '|' ("min_az|Minimum Azimuth").
// `badText` holds the value of the first that is not a finite number.
template <std::size_t N>
bool ReadNamed(const std::vector<std::string>& lines, const std::array<std::string_view, N>& names,
               std::array<double, N>& values, std::string& badText) {
    std::array<bool, N> found{};
    for (const std::string& line : lines) {
        for (std::size_t i = 0; i < N; ++i) {
            std::optional<std::string_view> value;
            // Tries the spellings in turn. For "min_az|Minimum Azimuth" the first bar is at 6, so
            // 7 characters go; the last spelling has no bar, and both std::min calls then keep the
            // cut within the view.
            for (std::string_view spellings = names[i]; !value && !spellings.empty();) {
                const std::size_t bar = std::min(spellings.find('|'), spellings.size());
                value = ValueAfter(line, spellings.substr(0, bar));
                spellings.remove_prefix(std::min(bar + 1, spellings.size()));
            }
            if (!value) continue;
            const auto number = FiniteNumber(*value);
            if (!number) {
                badText = std::string(Trimmed(*value));
                return false;
            }
            // When a name comes twice, the later value wins.
            values[i] = *number;
            found[i] = true;
        }
    }
    for (const bool one : found) {
        if (!one) return false;
    }
    return true;
}

// The lines of a reply that hold only a number, in order.
std::vector<std::optional<double>> BareNumbers(const std::vector<std::string>& lines) {
    std::vector<std::optional<double>> numbers;
    for (const std::string& line : lines) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.ends_with(':') || text == "done") continue;
        // A line that is not a number keeps its place as an empty entry, so the numbers after it
        // do not shift into the wrong position.
        numbers.push_back(FiniteNumber(text));
    }
    return numbers;
}

}  // namespace

RotatorReplyReader::Fault RotatorReplyReader::feed(std::string_view bytes,
                                                   std::vector<RotatorReply>& replies) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // Checked before appending, so the kept part cannot grow past the limit however the bytes
        // are split. After a fault the rest of the input is not read, and clear is needed before a
        // new stream.
        if (partialLine_.size() + piece.size() > kMaxLineBytes) return Fault::LineTooLong;
        partialLine_.append(piece);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
        // Done on the joined line, since the '\r' may have come in an earlier call than the '\n'.
        if (!partialLine_.empty() && partialLine_.back() == '\r') partialLine_.pop_back();
        const Fault fault = takeLine(std::exchange(partialLine_, {}), replies);
        if (fault != Fault::None) return fault;
    }
    return Fault::None;
}

RotatorReplyReader::Fault RotatorReplyReader::takeLine(std::string line,
                                                       std::vector<RotatorReply>& replies) {
    const std::string_view text = Trimmed(line);
    if (text.starts_with("RPRT")) {
        // What follows the four letters is the code: "RPRT -1" gives -1. It closes the reply even
        // when no lines came before it.
        const auto code = WholeNumber(text.substr(4));
        if (!code) return Fault::BadCode;
        reply_.code = *code;
        replies.push_back(std::exchange(reply_, {}));
        return Fault::None;
    }
    // The closing RPRT line is not counted, so a reply of exactly kMaxReplyLines lines still
    // passes.
    if (reply_.lines.size() == kMaxReplyLines) return Fault::TooManyLines;
    reply_.lines.push_back(std::move(line));
    return Fault::None;
}

bool RotatorReplyReader::midReply() const { return !partialLine_.empty() || !reply_.lines.empty(); }

void RotatorReplyReader::clear() {
    partialLine_.clear();
    reply_ = {};
}

std::string_view ReplyCodeName(int code) {
    // Hamlib's error codes, RIG_OK to RIG_EPOWER, in its own words.
    static constexpr std::array<std::string_view, 21> kNames = {
        "done",
        "invalid parameter",
        "invalid configuration",
        "memory shortage",
        "feature not implemented",
        "communication timed out",
        "input/output error",
        "internal Hamlib error",
        "protocol error",
        "command rejected by the rotator",
        "command performed, but argument truncated",
        "function not available",
        "target not addressable",
        "error talking on the bus",
        "collision on the bus",
        "invalid pointer parameter",
        "invalid VFO",
        "argument out of domain",
        "function deprecated",
        "security error",
        "rotator not powered on",
    };
    // With 21 names the codes 0 to -20 are covered. The test comes before the negation, which
    // would overflow for the lowest int.
    if (code > 0 || code < -static_cast<int>(kNames.size() - 1)) return {};
    return kNames[static_cast<std::size_t>(-code)];
}

std::optional<RotatorRange> ParseDumpState(const std::vector<std::string>& lines) {
    static constexpr std::array<std::string_view, 4> kNames = {
        "min_az|Minimum Azimuth", "max_az|Maximum Azimuth", "min_el|Minimum Elevation",
        "max_el|Maximum Elevation"};
    std::array<double, 4> values{};
    std::string badText;
    if (!ReadNamed(lines, kNames, values, badText)) {
        // A label with an unreadable value ends the parse; the bare form is tried only when no
        // such value was noted.
        if (!badText.empty()) return std::nullopt;
        // Protocol 0 with no labels: protocol, model, then the four bounds.
        const auto numbers = BareNumbers(lines);
        if (numbers.size() < 6) return std::nullopt;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!numbers[i + 2]) return std::nullopt;
            values[i] = *numbers[i + 2];
        }
    }
    const RotatorRange range{values[0], values[1], values[2], values[3]};
    if (!IsUsableRange(range)) return std::nullopt;
    return range;
}

std::optional<RotatorPosition> ParsePosition(const std::vector<std::string>& lines,
                                             std::string& badText) {
    static constexpr std::array<std::string_view, 2> kNames = {"Azimuth", "Elevation"};
    std::array<double, 2> values{};
    badText.clear();
    if (ReadNamed(lines, kNames, values, badText)) return RotatorPosition{values[0], values[1]};
    if (!badText.empty()) return std::nullopt;
    std::vector<std::string_view> bare;
    for (const std::string& line : lines) {
        const std::string_view text = Trimmed(line);
        // Skips heading lines such as an echoed command, which end in a colon.
        if (!text.empty() && !text.ends_with(':')) bare.push_back(text);
    }
    // Without labels just two lines can be told apart as azimuth and elevation; otherwise the
    // first line found goes into the message.
    if (bare.size() != 2) {
        badText = bare.empty() ? std::string("no angles") : std::string(bare.front());
        return std::nullopt;
    }
    const auto az = FiniteNumber(bare[0]);
    const auto el = FiniteNumber(bare[1]);
    if (!az || !el) {
        badText = std::string(az ? bare[1] : bare[0]);
        return std::nullopt;
    }
    return RotatorPosition{*az, *el};
}
