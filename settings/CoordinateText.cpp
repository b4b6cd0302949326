/*
 * Reads a latitude and a longitude by one routine that differs only in the letter that keeps the
 * sign. The hemisphere character is cut off first, then degrees and minutes are read from what is
 * left.
 */
#include "settings/CoordinateText.h"

#include <cstring>
#include <string_view>

#include "settings/DecimalText.h"

namespace {

double ParseOne(const char* text, char keepUpper, char keepLower) {
    std::string_view copy(text, std::strlen(text));

    char hemisphere = keepUpper;
    if (!copy.empty() && !(copy.back() >= '0' && copy.back() <= '9')) {
        hemisphere = copy.back();
        copy.remove_suffix(1);
    }

    double degrees = ReadDecimalPrefix(copy);
    if (degrees != degrees) degrees = 0.0;  // "nan" is no number of degrees
    // The sign is set aside so that minutes add to the size of the angle: "-50:30S" gives 50 +
    // 0.5, times -1 for the minus and -1 for the S, so +50.5.
    const double sign = degrees < 0 ? -1.0 : 1.0;
    if (degrees < 0) degrees = -degrees;

    double minutes = 0.0;
    const std::size_t colon = copy.find(':');
    if (colon != std::string_view::npos) minutes = ReadDecimalPrefix(copy.substr(colon + 1));
    if (minutes != minutes) minutes = 0.0;

    const double hemisphereFactor = (hemisphere == keepUpper || hemisphere == keepLower) ? 1.0 : -1.0;
    const double result = (minutes / 60 + degrees) * (sign * hemisphereFactor);
    return result == result ? result : 0.0;  // "inf:-inf" is no number either
}

}  // namespace

void ParseLatLon(const char* latitudeText, const char* longitudeText, double& latitude,
                 double& longitude) {
    latitude = ParseOne(latitudeText, 'N', 'n');
    longitude = ParseOne(longitudeText, 'E', 'e');
}
