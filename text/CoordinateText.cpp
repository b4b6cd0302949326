/*
 * Converts between coordinate text and signed degrees. Both directions treat latitude and
 * longitude alike and differ only in the hemisphere letters passed in, and both turn input without
 * a usable number into 0 instead of reporting it.
 */
#include "text/CoordinateText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text/DecimalText.h"

namespace {

double ParseOne(const char* text, char keepUpper, char keepLower) {
    std::string_view copy(text, std::strlen(text));

    char hemisphere = keepUpper;
    // An absent letter leaves the default, which keeps the sign. "120:30W" as a longitude gives
    // 'W' here, then 120 degrees and 30 minutes, and the factor -1 makes it -120.5.
    if (!copy.empty() && !(copy.back() >= '0' && copy.back() <= '9')) {
        hemisphere = copy.back();
        copy.remove_suffix(1);
    }

    double degrees = ReadDecimalPrefix(copy);
    if (degrees != degrees) degrees = 0.0;  // "nan" is no number of degrees
    // The sign is set aside so that the minutes add to the size of the angle, not against it.
    const double sign = degrees < 0 ? -1.0 : 1.0;
    if (degrees < 0) degrees = -degrees;

    double minutes = 0.0;
    const std::size_t colon = copy.find(':');
    if (colon != std::string_view::npos) minutes = ReadDecimalPrefix(copy.substr(colon + 1));
    if (minutes != minutes) minutes = 0.0;

    const double hemisphereFactor =
        (hemisphere == keepUpper || hemisphere == keepLower) ? 1.0 : -1.0;
    const double result = (minutes / 60 + degrees) * (sign * hemisphereFactor);
    return result == result ? result : 0.0;  // "inf:-inf" is no number either
}

std::string FormatCoordinate(double degrees, char positive, char negative) {
    constexpr long long kThousandthsPerMinute = 1000;
    constexpr long long kThousandthsPerDegree = 60 * kThousandthsPerMinute;
    constexpr double kLargestDeg = 1e6;  // far past any position, well within the count
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 too.
    if (!(std::fabs(degrees) <= kLargestDeg)) degrees = 0;
    // Rounded once, in thousandths of a minute, so that 59.9996 minutes
    // carry into the degrees instead of reading 60.000.
    const long long total = std::llround(std::fabs(degrees) * kThousandthsPerDegree);
    char text[48];
    // -33.5 gives a total of 2010000, hence "33:30.000S". A tiny negative value that rounds to 0
    // gets the positive letter.
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld%c", total / kThousandthsPerDegree,
                  total % kThousandthsPerDegree / kThousandthsPerMinute,
                  total % kThousandthsPerMinute, degrees < 0 && total != 0 ? negative : positive);
    return text;
}

}  // namespace

void ParseLatLon(const char* latitudeText, const char* longitudeText, double& latitude,
                 double& longitude) {
    latitude = ParseOne(latitudeText, 'N', 'n');
    longitude = ParseOne(longitudeText, 'E', 'e');
}

std::string FormatLatitude(double latitudeDeg) { return FormatCoordinate(latitudeDeg, 'N', 'S'); }

std::string FormatLongitude(double longitudeDeg) {
    return FormatCoordinate(longitudeDeg, 'E', 'W');
}
