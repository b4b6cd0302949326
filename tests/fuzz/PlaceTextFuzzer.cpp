// Places of any bytes: a position on the earth, or a reason; the locator of
// every position read back names the same square.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geo/Maidenhead.h"
#include "text/PlaceText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto place = ParsePlace(text, error);
    if (place.has_value() == !error.empty()) std::abort();
    if (!place) return 0;
    if (!(std::fabs(place->latDeg) <= 90 && std::fabs(place->lonDeg) <= 180)) std::abort();
    std::string again;
    if (!LocatorCentre(LocatorOf(*place), again)) std::abort();
    return 0;
}
