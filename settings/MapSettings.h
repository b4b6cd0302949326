#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

constexpr std::int32_t MAPTYPE_GREATCIRCLE = 0;
constexpr std::int32_t MAPTYPE_MERCATOR = 1;

// Everything the user can choose about the map. The texts are kept exactly
// as typed and converted to numbers afresh by every drawing pass; flags count
// as set when non-zero, and any map type but MAPTYPE_MERCATOR draws the
// great-circle map.
//
// world.loc holds the record as eleven lines, CR LF written, LF or CR LF
// read: location, latitude, longitude, radius (texts), then the integers
// red lettering, continents, borders, lakes, degrees, thick lines, map type.
struct MapSettings {
    static constexpr std::size_t kLatitudeSize = 40;   // 39 characters and the zero byte
    static constexpr std::size_t kLongitudeSize = 40;
    static constexpr std::size_t kRadiusSize = 40;
    static constexpr std::size_t kLocationSize = 50;   // 49 characters and the zero byte

    std::int32_t m_nMapType = 0;
    std::int32_t m_bThickLines = 0;
    std::int32_t m_bContinents = 0;
    std::int32_t m_bLakes = 0;
    std::int32_t m_bBorders = 0;
    std::int32_t m_bDegrees = 0;
    char m_szLatitude[kLatitudeSize] = {};
    char m_szLongitude[kLongitudeSize] = {};
    char m_szRadius[kRadiusSize] = {};
    char m_szLocation[kLocationSize] = {};
    std::int32_t m_bRedLettering = 0;

    MapSettings() { SetDefaults(); }

    // Every field to its default: the great-circle map of the home site with
    // every layer shown, thick lines, red lettering and a 16200 km radius.
    void SetDefaults();

    // Fills the record from the settings file at `path`, or with the defaults
    // when it cannot be opened. Never fails and never creates the file: a
    // short or malformed file gives what could be read, and an integer field
    // that finds no number keeps its default.
    void Load(const std::string& path = "world.loc");

    // Reads the record from an open stream by the rules of Load.
    void Read(std::istream& in);

    // Writes the whole record to `path`. The old file stays intact until the
    // new one is complete: the record is written to a temporary file beside
    // it, which then replaces it. Where the folder cannot take a temporary
    // file but the file itself is writable, the file is rewritten in place.
    // Returns false when nothing could be written; callers need not tell
    // the user, and the record in memory is unchanged either way.
    bool Save(const std::string& path = "world.loc") const;

    // The file's text, CR LF line breaks, as Save writes it.
    std::string ToFileText() const;

    // Copies `text` into one of the text fields, cut to the field's room.
    template <std::size_t N>
    static void SetText(char (&field)[N], std::string_view text) {
        const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
        text.copy(field, length);
        field[length] = '\0';
    }

    bool operator==(const MapSettings&) const = default;
};

// The site the map is centred on until the user picks another.
namespace DefaultHome {
inline constexpr const char* kLocation = "Greenwich, London";
inline constexpr const char* kLatitude = "51:28.667N";
inline constexpr const char* kLongitude = "0:00.089W";
inline constexpr const char* kRadiusKm = "16200.0";
}  // namespace DefaultHome
