/*
 * Reads map labels from tab-separated lines, all or nothing: the first bad line empties the result
 * and gives a reason. ReadLabelPointFile loads the file into memory and passes it to
 * ReadLabelPoints, which cuts it into lines and has ReadLine check the fields in order.
 */
#include "vector/LabelPointFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

#include "files/FileAccess.h"
#include "text/DecimalText.h"
#include "text/Utf8Prefix.h"

namespace {

constexpr int kMaxRank = 1000000;
constexpr char kReplacement = '?';

// The fields of a line between tabs.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        // The piece after the last tab counts even when empty, so a line ending in a tab has an
        // empty last field.
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

bool WholeDecimal(std::string_view field, double& value) {
    std::size_t consumed = 0;
    value = ReadDecimalPrefix(field, &consumed);
    // The number must fill the field to its end, and the "inf" and "nan" that ReadDecimalPrefix
    // accepts are refused.
    return consumed != 0 && consumed == field.size() && std::isfinite(value);
}

// A label text a device can draw in one line: no control characters, and
// short enough not to run across the map.
std::string ShownLabel(std::string_view text) {
    std::string shown(Utf8PrefixWithin(text, kMaxLabelBytes));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of multi-byte UTF-8 characters are 0x80 or above, so replacing single control
        // bytes cannot break one, and the length stays within the limit.
        if (byte < 0x20 || byte == 0x7f) c = kReplacement;
    }
    return shown;
}

// The label of one line, or the reason it is none.
bool ReadLine(std::string_view line, LabelPoint& point, std::string& why) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 5) {
        why = "not five tab-separated fields";
        return false;
    }
    const std::string_view rank = fields[1];
    const auto [end, error] = std::from_chars(rank.data(), rank.data() + rank.size(), point.rank);
    // from_chars stops at the first character it cannot use, so the end is compared as well: "3x"
    // parses as 3 but is refused.
    if (error != std::errc() || end != rank.data() + rank.size() || point.rank < 1 ||
        point.rank > kMaxRank) {
        why = "no rank";
        return false;
    }
    if (!WholeDecimal(fields[2], point.latDeg) || std::fabs(point.latDeg) > 90) {
        why = "no latitude";
        return false;
    }
    if (!WholeDecimal(fields[3], point.lonDeg) || std::fabs(point.lonDeg) > 180) {
        why = "no longitude";
        return false;
    }
    // Both names of the antimeridian become one value, leaving longitudes in [-180, 180).
    if (point.lonDeg == 180) point.lonDeg = -180;
    if (fields[4].empty()) {
        why = "no text";
        return false;
    }
    point.text = ShownLabel(fields[4]);
    return true;
}

}  // namespace

bool ReadLabelPoints(std::string_view data, std::vector<LabelPoint>& points, std::string& why) {
    points.clear();
    if (data.size() > kMaxLabelFileBytes) {
        why = "is larger than 1 MiB";
        return false;
    }
    std::size_t lineNumber = 0;
    while (!data.empty()) {
        const std::size_t newline = data.find('\n');
        std::string_view line = data.substr(0, newline);
        data.remove_prefix(newline == std::string_view::npos ? data.size() : newline + 1);
        // Blank lines and comments are counted too, so the number matches the line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Tested only when another label follows, so a file with exactly the permitted number is
        // accepted.
        if (points.size() == kMaxLabelPoints) {
            why = "has more than " + std::to_string(kMaxLabelPoints) + " labels";
            points.clear();
            return false;
        }
        LabelPoint point;
        if (!ReadLine(line, point, why)) {
            why = "is damaged at line " + std::to_string(lineNumber) + ": " + why;
            points.clear();
            return false;
        }
        points.push_back(std::move(point));
    }
    return true;
}

bool ReadLabelPointFile(const std::string& path, std::vector<LabelPoint>& points,
                        std::string& why) {
    points.clear();
    const int fd = OpenInputFile(path, why);
    if (fd < 0) return false;
    // One byte past the limit tells a file that is too large.
    std::string data(kMaxLabelFileBytes + 1, '\0');
    std::size_t size = 0;
    while (size < data.size()) {
        // A read may return fewer bytes than asked or be interrupted by a signal; both lead to
        // another round.
        const ssize_t got = read(fd, data.data() + size, data.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The error is taken before close, which may change errno.
            why = SystemErrorText(errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    close(fd);
    data.resize(size);
    return ReadLabelPoints(data, points, why);
}
