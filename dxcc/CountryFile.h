#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geo/LatLon.h"

// The country file amateur radio's logging programs share (cty.dat): which
// DXCC entity a callsign belongs to, with its zones, continent and place.
//
// An entity is a header line of eight fields, each ended by a colon:
//   "Malta:  15:  28:  EU:   35.88:   -14.42:    -1.0:  9H:"
// name, CQ zone, ITU zone, continent, latitude, longitude (positive to the
// WEST), hours from UTC (positive to the west too), main prefix ("*" first
// for an entity of the WAE list only). Its prefixes follow on indented
// lines, comma-separated, the last ended by ";":
//   "    9H,=9H1AW/EU25,9H3(14)[27];"
// "=CALL" is one exact callsign; after a prefix or call, "(cq)", "[itu]",
// "<lat/lon>", "{continent}" and "~utc~" stand in for the entity's own.
//
// A malformed entry (a field missing or out of range, a prefix too long, a
// line that is not UTF-8) is skipped and told with its line: the rest of
// the file still counts.

struct DxccEntity {
    std::string name;
    std::string prefix;  // the main prefix, without the "*"
    std::string continent;
    int cqZone = 0;
    int ituZone = 0;
    LatLon position;  // east positive, as everywhere else in the program
    bool waeOnly = false;
};

// What a callsign or prefix resolves to: its entity, with the prefix's own
// zones, continent and place where it has them.
struct DxccMatch {
    const DxccEntity* entity = nullptr;
    std::string matched;  // the exact call or the prefix that matched
    std::string continent;
    int cqZone = 0;
    int ituZone = 0;
    LatLon position;
};

class CountryFile {
public:
    // The largest country file taken: today's is a third of a megabyte.
    static constexpr std::int64_t kMaxBytes = 16 * 1024 * 1024;
    // Problems kept to be told; the rest are counted.
    static constexpr std::size_t kMaxProblems = 20;

    // How much of the file a read takes in. EntitiesOnly passes over the
    // prefix lines unparsed, for a reader that looks no call up (a table of
    // every entity), in a thirtieth of the time. Find then matches nothing;
    // the problems told are those of the entity lines and of lines too long.
    enum class Extent { Everything, EntitiesOnly };

    // Reads the file at `path` (bytes, as given) without blocking on a
    // pipe. False with the reason in `why` when it cannot be read at all:
    // missing, a folder, not a regular file, larger than kMaxBytes, or
    // holding no entity.
    bool Read(const std::string& path, std::string& why, Extent extent = Extent::Everything);

    // The same from text in memory.
    bool ReadText(std::string_view text, std::string& why, Extent extent = Extent::Everything);

    // Entities in the file's order.
    const std::vector<DxccEntity>& Entities() const { return m_entities; }

    // The malformed entries skipped, "line 12: ...", the first kMaxProblems.
    const std::vector<std::string>& Problems() const { return m_problems; }
    std::size_t ProblemCount() const { return m_problemCount; }

    // The entity of `call` (either case): its exact entry if it has one,
    // else the longest prefix it begins with; none when nothing matches.
    std::optional<DxccMatch> Find(std::string_view call) const;

private:
    struct Override {
        std::optional<int> cqZone;
        std::optional<int> ituZone;
        std::optional<LatLon> position;
        std::optional<std::string> continent;
    };
    struct Alias {
        std::size_t entity;
        Override override;
    };

    void ReadLine(std::string_view line, std::int64_t lineNumber);
    void ReadHeader(std::string_view line, std::int64_t lineNumber);
    void ReadAliases(std::string_view line, std::int64_t lineNumber);
    void ReadAlias(std::string_view item, std::int64_t lineNumber);
    void Problem(std::int64_t lineNumber, const std::string& what);
    bool Finish(std::string& why);
    DxccMatch MatchOf(const std::string& matched, const Alias& alias) const;

    std::vector<DxccEntity> m_entities;
    std::unordered_map<std::string, Alias> m_exactCalls;
    std::unordered_map<std::string, Alias> m_prefixes;
    std::size_t m_longestPrefix = 0;
    Extent m_extent = Extent::Everything;
    enum class State { BetweenEntities, InEntity, SkippingEntity } m_state = State::BetweenEntities;
    std::vector<std::string> m_problems;
    std::size_t m_problemCount = 0;
};
