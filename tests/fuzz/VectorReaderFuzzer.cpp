// The vector reader on arbitrary bytes: it must end, never read outside the
// data, and stay failed once a read failed.
#include <cstdint>
#include <cstdlib>

#include "vector/VectorReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CVectorReader reader;
    reader.OpenMemory(reinterpret_cast<const char*>(data), size);
    std::int32_t number, count;
    char letter;
    double lon, lat;
    while (reader.ReadHeader(number, letter, count)) {
        if (count % 2 == 0) {
            reader.SkipPoints(count);
            continue;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (!reader.ReadPoint(lon, lat)) break;
        }
    }
    if (reader.ReadPoint(lon, lat) || reader.ReadHeader(number, letter, count)) std::abort();
    return 0;
}
