#include "geo/Maidenhead.h"

#include <array>
#include <cmath>

#include "geo/ShownText.h"

namespace {

constexpr int kFieldCount = 18;
constexpr int kSquareCount = 10;
constexpr int kSubsquareCount = 24;
constexpr int kLocatorPairs = 5;

// Per pair: how many divisions the letters or digits stand for, and the
// first character of each.
constexpr std::array<int, kLocatorPairs> kDivisions = {kFieldCount, kSquareCount, kSubsquareCount,
                                                       kSquareCount, kSubsquareCount};
constexpr double kFieldLonDeg = 20;
constexpr double kFieldLatDeg = 10;

// Subsquares from the west or south edge, in [0, count): an edge value (180
// E, 90 N) is kept in the last one.
int SubsquareIndex(double offsetDeg, double fieldDeg) {
    constexpr int kPerField = kSquareCount * kSubsquareCount;
    constexpr int kLast = kFieldCount * kPerField - 1;
    const double index = std::floor(offsetDeg / fieldDeg * kPerField);
    if (!(index >= 0)) return 0;
    return index > kLast ? kLast : static_cast<int>(index);
}

// Places count bytes, and characters too up to the first one outside
// ASCII, which is always the one named.
std::string Describe(std::string_view locator, std::size_t place, const char* wants) {
    return ShownCharacter(locator, place) + " at " + std::to_string(place + 1) + " " + wants;
}

const char* Wants(std::size_t place) {
    if (kDivisions[place / 2] == kSquareCount) return "is not a digit";
    return place == 0 || place == 1 ? "is not a field letter A to R"
                                    : "is not a subsquare letter A to X";
}

// The value of the character at `place` of a locator, or -1 with `error`.
int CharacterValue(std::string_view locator, std::size_t place, std::string& error) {
    const char c = locator[place];
    const int divisions = kDivisions[place / 2];
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (divisions != kSquareCount && upper >= 'A' && upper < 'A' + divisions) return upper - 'A';
    if (divisions == kSquareCount && c >= '0' && c <= '9') return c - '0';
    error = Describe(locator, place, Wants(place));
    return -1;
}

// A look-alike of a letter or digit (fullwidth, Greek) is named whole, at
// its place among the characters, before the length is counted in bytes.
bool CheckAscii(std::string_view locator, std::string& error) {
    std::size_t foreign = 0;
    while (foreign < locator.size() && static_cast<unsigned char>(locator[foreign]) < 0x80)
        ++foreign;
    if (foreign == locator.size() || foreign >= 2 * kLocatorPairs) return true;
    for (std::size_t place = 0; place < foreign; ++place) {
        if (CharacterValue(locator, place, error) < 0) return false;
    }
    error = Describe(locator, foreign, Wants(foreign));
    return false;
}

}  // namespace

std::string LocatorOf(LatLon position) {
    double lon = std::isfinite(position.lonDeg) ? position.lonDeg : 0;
    const double lat = std::isfinite(position.latDeg) ? position.latDeg : 0;
    // Round into [-180, 180], keeping 180 E itself as 180.
    if (lon < -180 || lon > 180) lon = std::remainder(lon, 360.0);
    const int lonIndex = SubsquareIndex(lon + 180, kFieldLonDeg);
    const int latIndex = SubsquareIndex(lat + 90, kFieldLatDeg);
    const auto put = [](int index, char base, int divisions, int every) {
        return static_cast<char>(base + index / every % divisions);
    };
    constexpr int kPerSquare = kSubsquareCount;
    constexpr int kPerField = kSquareCount * kSubsquareCount;
    return {
        put(lonIndex, 'A', kFieldCount, kPerField),   put(latIndex, 'A', kFieldCount, kPerField),
        put(lonIndex, '0', kSquareCount, kPerSquare), put(latIndex, '0', kSquareCount, kPerSquare),
        put(lonIndex, 'a', kSubsquareCount, 1),       put(latIndex, 'a', kSubsquareCount, 1)};
}

std::optional<LatLon> LocatorCentre(std::string_view locator, std::string& error) {
    if (locator.empty()) {
        error = "an empty locator";
        return std::nullopt;
    }
    if (!CheckAscii(locator, error)) return std::nullopt;
    if (locator.size() > 2 * kLocatorPairs) {
        error = Describe(locator, 2 * kLocatorPairs,
                         "is past the end: a locator has at most 10 characters");
        return std::nullopt;
    }
    double lonDeg = -180;
    double latDeg = -90;
    double lonStep = kFieldLonDeg * kFieldCount;
    double latStep = kFieldLatDeg * kFieldCount;
    for (std::size_t place = 0; place < locator.size(); place += 2) {
        if (place + 1 == locator.size()) {
            error =
                Describe(locator, place, "stands alone: a locator has 2, 4, 6, 8 or 10 characters");
            return std::nullopt;
        }
        const int lonValue = CharacterValue(locator, place, error);
        if (lonValue < 0) return std::nullopt;
        const int latValue = CharacterValue(locator, place + 1, error);
        if (latValue < 0) return std::nullopt;
        lonStep /= kDivisions[place / 2];
        latStep /= kDivisions[place / 2];
        lonDeg += lonValue * lonStep;
        latDeg += latValue * latStep;
    }
    return LatLon{latDeg + latStep / 2, lonDeg + lonStep / 2};
}
