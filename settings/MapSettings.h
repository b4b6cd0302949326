#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

constexpr std::int32_t MAPTYPE_GREATCIRCLE = 0;
constexpr std::int32_t MAPTYPE_MERCATOR = 1;

// Everything the user can choose about the map. The texts are kept exactly
// as typed and converted to numbers afresh for every drawing pass; flags count
// as set when non-zero, and any map type but MAPTYPE_MERCATOR draws the
// great-circle map.
//
// world.loc holds the record as eleven lines, CR LF written, LF or CR LF
// read: location, latitude, longitude, radius (texts), then the integers
// red lettering, continents, borders, lakes, degrees, thick lines, map type.
struct MapSettings {
    static constexpr std::size_t kLatitudeSize = 40;  // 39 characters and the zero byte
    static constexpr std::size_t kLongitudeSize = 40;
    static constexpr std::size_t kRadiusSize = 40;
    static constexpr std::size_t kLocationSize = 50;  // 49 characters and the zero byte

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

    enum class LoadResult { Read, Missing, Unreadable };

    // Fills the record from the settings file at `path`, or with the defaults
    // when there is none or it cannot be read (a folder, a pipe, a device, a
    // read error: `why` says which). Never creates the file and never waits
    // on a pipe: a short or malformed file gives what could be read, and an
    // integer field that finds no number keeps its default.
    LoadResult Load(const std::string& path, std::string& why);
    void Load(const std::string& path = "world.loc") {
        std::string why;
        Load(path, why);
    }

    // Reads the record from an open stream by the rules of Load.
    void Read(std::istream& in);

    // Writes the whole record to `path`. The old file stays intact until the
    // new one is complete: the record is written to a temporary file beside
    // it, which then replaces it, and a failed Save leaves no temporary
    // behind. Only where the folder does not let us make the temporary file
    // but the file itself is writable is the file rewritten in place. A link
    // is followed only when it is the user's own, and only to a regular
    // file; a device, pipe or folder is never written. Returns false with
    // the reason in `why`; the record in memory is unchanged either way.
    bool Save(const std::string& path, std::string& why) const;
    bool Save(const std::string& path = "world.loc") const {
        std::string why;
        return Save(path, why);
    }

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
