// Reading world.loc from arbitrary bytes: every text stays within its field
// and zero-terminated, and what Save would write reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "settings/MapSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    MapSettings settings;
    settings.Read(in);
    if (std::strlen(settings.m_szLocation) >= MapSettings::kLocationSize ||
        std::strlen(settings.m_szLatitude) >= MapSettings::kLatitudeSize ||
        std::strlen(settings.m_szLongitude) >= MapSettings::kLongitudeSize ||
        std::strlen(settings.m_szRadius) >= MapSettings::kRadiusSize) {
        std::abort();
    }
    // Whatever was read round-trips through the file Save writes.
    std::istringstream again(settings.ToFileText());
    MapSettings reread;
    reread.Read(again);
    const bool same =
        std::strcmp(settings.m_szLocation, reread.m_szLocation) == 0 &&
        std::strcmp(settings.m_szLatitude, reread.m_szLatitude) == 0 &&
        std::strcmp(settings.m_szLongitude, reread.m_szLongitude) == 0 &&
        std::strcmp(settings.m_szRadius, reread.m_szRadius) == 0 &&
        settings.m_bRedLettering == reread.m_bRedLettering &&
        settings.m_bContinents == reread.m_bContinents &&
        settings.m_bBorders == reread.m_bBorders && settings.m_bLakes == reread.m_bLakes &&
        settings.m_bDegrees == reread.m_bDegrees &&
        settings.m_bThickLines == reread.m_bThickLines && settings.m_nMapType == reread.m_nMapType;
    if (!same) std::abort();
    return 0;
}
