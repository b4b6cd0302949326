// Coordinate texts of any bytes: always a number, never NaN.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/CoordinateText.h"

// Takes the first half of the input as a latitude and the rest as a longitude, parses the pair,
// and aborts if either result is NaN.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t half = bytes.size() / 2;
    // c_str() cuts each half at its first zero byte, as a C string ends there.
    const std::string latitudeText = bytes.substr(0, half).c_str();
    const std::string longitudeText = bytes.substr(half).c_str();
    double latitude = 0;
    double longitude = 0;
    ParseLatLon(latitudeText.c_str(), longitudeText.c_str(), latitude, longitude);
    if (std::isnan(latitude) || std::isnan(longitude)) std::abort();
    return 0;
}
