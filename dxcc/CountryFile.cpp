/*
 * Turns the text of a country file into entities and two lookup tables, one for exact calls and
 * one for prefixes, and finds the entity a callsign belongs to. ReadText and Read both clear the
 * object, pass the input line by line to ReadLine and end in Finish. An unindented line starts an
 * entity, and the indented lines after it list its calls and prefixes up to a semicolon; m_state
 * carries that position from one line to the next. A bad line or item is noted through Problem and
 * left out while reading goes on.
 */
#include "dxcc/CountryFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "files/FileAccess.h"
#include "files/LineReader.h"
#include "geo/ShownText.h"

namespace {

// Today's longest line is under 100 bytes; the longest exact call under 20.
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxCallBytes = 32;
constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr double kMaxUtcOffsetHours = 24;

// The result is a view into the same bytes, so it lasts no longer than they do. Blank text has to
// return early, since substr would throw on npos.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The number must fill the whole text: from_chars stops at the first byte it can't use, so "5a" is
// refused by the check on stop, and a leading space or "+" fails at once.
std::optional<int> Whole(std::string_view text, int lowest, int highest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<double> Decimal(std::string_view text, double limit) {
    double value = 0;
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", and a NaN would pass the limit because comparing it
    // is false, hence isfinite.
    if (text.empty() || failure != std::errc() || stop != end || !std::isfinite(value) ||
        std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

bool IsContinent(std::string_view text) {
    return std::find(kContinents.begin(), kContinents.end(), text) != kContinents.end();
}

// ASCII only and independent of the locale; bytes of other characters pass unchanged and are then
// refused by CallText.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A callsign or prefix as the file and the user write it: letters, digits
// and "/", compared in capitals.
std::optional<std::string> CallText(std::string_view text) {
    if (text.empty() || text.size() > kMaxCallBytes) return std::nullopt;
    std::string call;
    for (const char c : text) {
        const char upper = Upper(c);
        if (!((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') || upper == '/'))
            return std::nullopt;
        call += upper;
    }
    return call;
}

std::string Quoted(std::string_view text) { return "\"" + ShownText(text, 40) + "\""; }

// The file's longitudes are positive to the west.
double EastOf(double westDeg) { return westDeg == 0 ? 0.0 : -westDeg; }

}  // namespace

// Only the first kMaxProblems texts are kept, but the count goes on, so it can be larger than the
// list.
void CountryFile::Problem(std::int64_t lineNumber, const std::string& what) {
    if (m_problems.size() < kMaxProblems)
        m_problems.push_back("line " + std::to_string(lineNumber) + ": " + what);
    ++m_problemCount;
}

void CountryFile::ReadHeader(std::string_view line, std::int64_t lineNumber) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Only text ended by a colon becomes a field: "a:b:c" gives two fields and leaves start at the
    // c, which the next check then finds not blank.
    for (std::size_t colon; (colon = line.find(':', start)) != std::string_view::npos;
         start = colon + 1)
        fields.push_back(Trimmed(line.substr(start, colon - start)));
    const bool complete = fields.size() == 8 && Trimmed(line.substr(start)).empty();
    // Set before the checks, so that each early return below leaves the entity's prefixes to be
    // passed over instead of joining the entity before it.
    m_state = State::SkippingEntity;
    if (!complete) {
        Problem(lineNumber, "an entity wants 8 fields each ended by \":\": entry skipped");
        return;
    }
    DxccEntity entity;
    entity.name = std::string(fields[0]);
    const auto cq = Whole(fields[1], 1, kMaxCqZone);
    const auto itu = Whole(fields[2], 1, kMaxItuZone);
    const auto latitude = Decimal(fields[4], 90);
    const auto longitude = Decimal(fields[5], 180);
    std::string_view prefix = fields[7];
    entity.waeOnly = prefix.starts_with('*');
    if (entity.waeOnly) prefix.remove_prefix(1);
    const auto prefixText = CallText(prefix);
    // The first fault in this order is the one reported, so a line gives one problem at most. The
    // UTC offset is checked here but not stored.
    const char* wrong = entity.name.empty()       ? "no name"
                        : !cq                     ? "CQ zone not 1 to 40"
                        : !itu                    ? "ITU zone not 1 to 90"
                        : !IsContinent(fields[3]) ? "continent not AF AN AS EU NA OC SA"
                        : !latitude               ? "latitude beyond 90"
                        : !longitude              ? "longitude beyond 180"
                        : !Decimal(fields[6], kMaxUtcOffsetHours) ? "UTC offset beyond 24 hours"
                        : !prefixText ? "main prefix not 1 to 32 letters, digits or /"
                                      : nullptr;
    if (wrong != nullptr) {
        Problem(lineNumber, std::string(wrong) + " in " + Quoted(line) + ": entry skipped");
        return;
    }
    entity.prefix = *prefixText;
    entity.continent = std::string(fields[3]);
    entity.cqZone = *cq;
    entity.ituZone = *itu;
    // West is positive in the file, east in the position: 91.5 becomes -91.5.
    entity.position = {*latitude, EastOf(*longitude)};
    m_entities.push_back(std::move(entity));
    // Only now may aliases be read, as ReadAlias attaches them to the last entity in m_entities.
    m_state = State::InEntity;
}

// Reads one entry: an optional "=" for an exact call, the call or prefix, then any overrides.
// "=AB1C(4)[7]" is the exact call AB1C with CQ zone 4 and ITU zone 7. The alias enters a table
// only at the end, so one bad override drops the whole entry.
void CountryFile::ReadAlias(std::string_view item, std::int64_t lineNumber) {
    const bool exact = item.starts_with('=');
    if (exact) item.remove_prefix(1);
    const std::size_t overridesAt = std::min(item.find_first_of("([<{~"), item.size());
    const auto call = CallText(item.substr(0, overridesAt));
    const auto skip = [&](const char* why) {
        Problem(lineNumber, std::string(why) + " in " + Quoted(item) + ": prefix skipped");
    };
    if (!call) return skip("not 1 to 32 letters, digits or /");
    // The entity is held by index, which stays right when m_entities grows and moves its elements.
    Alias alias{m_entities.size() - 1, {}};
    std::string_view rest = item.substr(overridesAt);
    while (!rest.empty()) {
        const char open = rest[0];
        const char close = open == '('   ? ')'
                           : open == '[' ? ']'
                           : open == '<' ? '>'
                           : open == '{' ? '}'
                           : open == '~' ? '~'
                                         : '\0';
        // The search starts at 1 because "~" both opens and closes, and would otherwise find
        // itself. Text that opens no override, such as the x in "(4)x", has no closing character
        // and is refused here too.
        const std::size_t end = close == '\0' ? std::string_view::npos : rest.find(close, 1);
        if (end == std::string_view::npos) return skip("an override not closed");
        // For "(4)[7]" end is 2, so inside is "4" and rest becomes "[7]" for the next round.
        const std::string_view inside = rest.substr(1, end - 1);
        rest.remove_prefix(end + 1);
        Override& o = alias.override;
        if (open == '(') {
            if (!(o.cqZone = Whole(inside, 1, kMaxCqZone))) return skip("CQ zone not 1 to 40");
        } else if (open == '[') {
            if (!(o.ituZone = Whole(inside, 1, kMaxItuZone))) return skip("ITU zone not 1 to 90");
        } else if (open == '<') {
            // Without a slash, lat is parsed from the whole text but lon stays empty, so the place
            // is refused.
            const std::size_t slash = inside.find('/');
            const auto lat = Decimal(inside.substr(0, slash), 90);
            const auto lon = slash == std::string_view::npos
                                 ? std::nullopt
                                 : Decimal(inside.substr(slash + 1), 180);
            if (!lat || !lon) return skip("a place not <LAT/LON> within 90 and 180");
            o.position = LatLon{*lat, EastOf(*lon)};
        } else if (open == '{') {
            if (!IsContinent(inside)) return skip("continent not AF AN AS EU NA OC SA");
            o.continent = std::string(inside);
        } else if (!Decimal(inside, kMaxUtcOffsetHours)) {
            // An offset between "~" signs is only checked; nothing of it is kept in the alias.
            return skip("UTC offset beyond 24 hours");
        }
    }
    // The first entry of a call or prefix stands, as the file's order says.
    if (exact) {
        m_exactCalls.emplace(*call, alias);
    } else {
        // Find starts at this length, so it must cover each key in m_prefixes.
        m_longestPrefix = std::max(m_longestPrefix, call->size());
        m_prefixes.emplace(*call, alias);
    }
}

// Splits one line of an entity's list at commas. The list may run over several lines, and the end
// of a line ends an item just as a comma does; empty items are ignored.
void CountryFile::ReadAliases(std::string_view line, std::int64_t lineNumber) {
    std::string_view rest = line;
    while (!rest.empty()) {
        const std::size_t stop = rest.find_first_of(",;");
        const std::string_view item = Trimmed(rest.substr(0, stop));
        // A skipped entity's items are dropped without a problem of their own, since its header
        // was already reported, but the line is still scanned for the semicolon.
        if (!item.empty() && m_state == State::InEntity) ReadAlias(item, lineNumber);
        if (stop == std::string_view::npos) return;
        if (rest[stop] == ';') {
            m_state = State::BetweenEntities;
            if (!Trimmed(rest.substr(stop + 1)).empty())
                Problem(lineNumber, "text after the \";\" that ends an entity: skipped");
            return;
        }
        rest.remove_prefix(stop + 1);
    }
}

void CountryFile::ReadLine(std::string_view line, std::int64_t lineNumber) {
    // Indentation alone tells a list line from an entity line, so it is taken from the untrimmed
    // text.
    const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    // Nine lines in ten are prefixes: not even looked into when not wanted.
    if (indented && m_extent == Extent::EntitiesOnly) return;
    if (Trimmed(line).empty()) return;
    if (!IsUtf8(line)) return Problem(lineNumber, "not UTF-8: skipped");
    // Accepted in any state: a new entity line also ends a list that had no semicolon, which is
    // the usual case when list lines are passed over.
    if (!indented) return ReadHeader(line, lineNumber);
    if (m_state == State::BetweenEntities)
        return Problem(lineNumber, "prefixes with no entity line before them: skipped");
    ReadAliases(line, lineNumber);
}

// Problems alone don't fail a read; one good entity is enough.
bool CountryFile::Finish(std::string& why) {
    if (m_entities.empty()) {
        why = "holds no entity";
        return false;
    }
    return true;
}

bool CountryFile::ReadText(std::string_view text, std::string& why, Extent extent) {
    *this = CountryFile();
    // Must follow the reset above, which would put the extent back to its default.
    m_extent = extent;
    std::int64_t lineNumber = 0;
    while (!text.empty()) {
        // A last line without a newline runs to the end of the text; the second min, below, then
        // keeps remove_prefix within bounds.
        const std::size_t newline = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, newline);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNumber;
        if (line.size() > kMaxLineBytes)
            Problem(lineNumber, "longer than 4096 bytes: skipped");
        else
            ReadLine(line, lineNumber);
        text.remove_prefix(std::min(newline + 1, text.size()));
    }
    return Finish(why);
}

bool CountryFile::Read(const std::string& path, std::string& why, Extent extent) {
    *this = CountryFile();
    m_extent = extent;
    const int fd = OpenInputFile(path, why);
    if (fd < 0) return false;
    LineReader reader(fd, kMaxLineBytes);
    struct stat info {};
    // If fstat fails, reading goes on without the size check.
    if (::fstat(fd, &info) == 0 && info.st_size > kMaxBytes) {
        why = "is larger than 16 MB";
        return false;
    }
    std::string_view line;
    for (;;) {
        switch (reader.Next(line)) {
            case LineReader::Result::Line:
                // ReadLine copies what it keeps into strings, so nothing stored depends on this
                // view once the reader moves on.
                ReadLine(line, reader.LineNumber());
                continue;
            case LineReader::Result::TooLong:
                Problem(reader.LineNumber(), "longer than 4096 bytes: skipped");
                continue;
            case LineReader::Result::Failed:
                // Entities read before the failure stay in the object, so callers must go by the
                // result.
                why = reader.Why();
                return false;
            case LineReader::Result::End:
                return Finish(why);
        }
    }
}

// Overrides win over the entity's own values one by one: an alias with only "(4)" in an entity of
// CQ zone 5 gives zone 4 and the entity's continent, ITU zone and position. The match points into
// m_entities, so it must not be used after the next read or after this object is gone.
DxccMatch CountryFile::MatchOf(const std::string& matched, const Alias& alias) const {
    const DxccEntity& entity = m_entities[alias.entity];
    const Override& o = alias.override;
    return {&entity,
            matched,
            o.continent.value_or(entity.continent),
            o.cqZone.value_or(entity.cqZone),
            o.ituZone.value_or(entity.ituZone),
            o.position.value_or(entity.position)};
}

// An exact call wins over any prefix, then the longest prefix wins. With m_longestPrefix at 3,
// "ab1cd" is tried as AB1, AB and A. A "/" is compared like any other character, and text that is
// no call finds nothing. After a read with EntitiesOnly both tables are empty, so there is no
// match.
std::optional<DxccMatch> CountryFile::Find(std::string_view callText) const {
    const auto call = CallText(callText);
    if (!call) return std::nullopt;
    if (const auto exact = m_exactCalls.find(*call); exact != m_exactCalls.end())
        return MatchOf(exact->first, exact->second);
    for (std::size_t length = std::min(call->size(), m_longestPrefix); length > 0; --length) {
        const auto prefix = m_prefixes.find(call->substr(0, length));
        if (prefix != m_prefixes.end()) return MatchOf(prefix->first, prefix->second);
    }
    return std::nullopt;
}
