// The vector reader on arbitrary bytes: it must end, never read outside the
// data, and stay failed once a read failed; and its points read in runs
// must be those read one by one, bit for bit, with the same end.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "vector/VectorReader.h"

namespace {

// Every header and point, the points as their bits, and how the reading ended.
std::vector<std::uint64_t> ReadEverything(const std::uint8_t* data, std::size_t size,
                                          std::int32_t run) {
    constexpr std::int64_t kNoStop = std::numeric_limits<std::int64_t>::max();
    CVectorReader reader;
    reader.OpenMemory(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint64_t> read;
    std::vector<double> longitudes(static_cast<std::size_t>(run));
    std::vector<double> latitudes(static_cast<std::size_t>(run));
    std::int32_t number, count;
    char letter;
    while (reader.ReadHeader(number, letter, count)) {
        read.insert(read.end(),
                    {static_cast<std::uint64_t>(number), static_cast<std::uint64_t>(letter),
                     static_cast<std::uint64_t>(count)});
        for (std::int32_t i = 0; i < count;) {
            std::int32_t got = run > 1 ? reader.ReadPoints(std::min(run, count - i), kNoStop,
                                                           longitudes.data(), latitudes.data())
                                       : 0;
            if (got == 0) {
                if (!reader.ReadPoint(longitudes[0], latitudes[0])) {
                    read.push_back(~0ull);  // the failed point
                    return read;
                }
                got = 1;
            }
            for (std::size_t k = 0; k < static_cast<std::size_t>(got); ++k) {
                read.push_back(std::bit_cast<std::uint64_t>(longitudes[k]));
                read.push_back(std::bit_cast<std::uint64_t>(latitudes[k]));
            }
            i += got;
        }
    }
    return read;
}

}  // namespace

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
    // Runs of a length the input chooses, against one point at a time.
    const std::int32_t run = size > 0 ? 2 + data[0] % 7 : 2;
    if (ReadEverything(data, size, 1) != ReadEverything(data, size, run)) std::abort();
    return 0;
}
