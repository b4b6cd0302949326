#include "text/PlaceText.h"

#include <cmath>
#include <cstdio>

#include "geo/Maidenhead.h"
#include "geo/ShownText.h"
#include "text/CoordinateText.h"
#include "text/DecimalText.h"

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLatitudeHemisphere(std::string_view word) {
    return word == "N" || word == "n" || word == "S" || word == "s";
}

// One word that begins like a number was meant as a position ("40.5", the
// longitude left out): the locator's complaint about its first character
// would not help.
bool LooksLikeNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return false;
    const char c = text[first];
    return IsDigit(c) || c == '+' || c == '-' || c == '.';
}

std::optional<LatLon> ReadLocator(std::string_view text, std::string& error) {
    if (!LooksLikeNumber(text)) return LocatorCentre(text, error);
    error =
        "not a locator such as FN20, nor a latitude and longitude such as 40.5,-75.25, "
        "\"40.5 -75.25\" or 40:30N,75:15W";
    return std::nullopt;
}

// True when `text` is one decimal number with nothing but blanks after it.
bool IsWholeNumber(std::string_view text) {
    std::size_t consumed = 0;
    const double value = ReadDecimalPrefix(text, &consumed);
    if (consumed == 0 || !std::isfinite(value)) return false;
    return text.find_first_not_of(" \t", consumed) == std::string_view::npos;
}

struct Axis {
    const char* name;
    char positive;
    char negative;
    double limitDeg;
};
constexpr Axis kLatitude{"latitude", 'N', 'S', 90};
constexpr Axis kLongitude{"longitude", 'E', 'W', 180};

// The last character of `text` as typed: a look-alike of a hemisphere
// letter (fullwidth "Ｎ", Greek "Ν") is named whole with its code point.
std::string LastCharacter(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto last = static_cast<unsigned char>(text.back());
    if (last >= 0x20 && last < 0x7F) return std::string(1, text.back());
    return ShownCharacter(text, start);
}

// Checks one coordinate text as ParseLatLon would read it and trims blanks
// from its ends, so that ParseLatLon sees the hemisphere letter last.
bool CheckCoordinate(std::string_view& text, const Axis& axis, std::string& error) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    const std::size_t last = text.find_last_not_of(kBlanks);
    if (first == std::string_view::npos) {
        error = std::string("no ") + axis.name;
        return false;
    }
    text = text.substr(first, last - first + 1);
    std::string_view number = text;
    const char end = text.back();
    // ParseLatLon takes any last character but a digit for the hemisphere,
    // a point too ("45." reads as 45 south).
    if (!IsDigit(end)) {
        const char upper = (end >= 'a' && end <= 'z') ? static_cast<char>(end - 'a' + 'A') : end;
        if (upper != axis.positive && upper != axis.negative) {
            error = std::string(axis.name) + " " + ShownText(text) + " ends in " +
                    LastCharacter(text) + ", not " + axis.positive + " or " + axis.negative;
            return false;
        }
        number.remove_suffix(1);
    }
    const std::size_t colon = number.find(':');
    const bool whole =
        colon == std::string_view::npos
            ? IsWholeNumber(number)
            : IsWholeNumber(number.substr(0, colon)) && IsWholeNumber(number.substr(colon + 1));
    if (!whole) {
        error = std::string(axis.name) + " " + ShownText(text) + " is not degrees[:minutes]" +
                axis.positive + "/" + axis.negative;
    }
    return whole;
}

bool CheckRange(double degrees, const Axis& axis, std::string& error) {
    if (std::fabs(degrees) <= axis.limitDeg) return true;
    char text[64];
    std::snprintf(text, sizeof text, "%s %g is beyond %g degrees", axis.name, degrees,
                  axis.limitDeg);
    error = text;
    return false;
}

}  // namespace

std::optional<CoordinateTexts> SplitCoordinates(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos)
        return CoordinateTexts{text.substr(0, comma), text.substr(comma + 1)};
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t latitudeEnd = text.find_first_of(kBlanks, first);
    while (latitudeEnd != std::string_view::npos) {
        const std::size_t next = text.find_first_not_of(kBlanks, latitudeEnd);
        if (next == std::string_view::npos) break;
        const std::size_t nextEnd = text.find_first_of(kBlanks, next);
        if (!IsLatitudeHemisphere(text.substr(next, nextEnd - next)))
            return CoordinateTexts{text.substr(0, latitudeEnd), text.substr(next)};
        latitudeEnd = nextEnd;
    }
    return std::nullopt;
}

std::optional<LatLon> ParsePlace(std::string_view text, std::string& error) {
    const auto parts = SplitCoordinates(text);
    if (!parts) return ReadLocator(text, error);
    std::string_view latitudeText = parts->latitude;
    std::string_view longitudeText = parts->longitude;
    if (!CheckCoordinate(latitudeText, kLatitude, error) ||
        !CheckCoordinate(longitudeText, kLongitude, error)) {
        return std::nullopt;
    }
    LatLon place;
    ParseLatLon(std::string(latitudeText).c_str(), std::string(longitudeText).c_str(), place.latDeg,
                place.lonDeg);
    if (!CheckRange(place.latDeg, kLatitude, error) ||
        !CheckRange(place.lonDeg, kLongitude, error)) {
        return std::nullopt;
    }
    return place;
}
