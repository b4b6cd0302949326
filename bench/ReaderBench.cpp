// The world.vec reader alone, over a whole file, its points read in runs as
// the drawing pass reads them: KARTOLA_BENCH_VEC names it (default: the
// shipped data). Reports bytes and points per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "vector/VectorReader.h"

namespace {

std::string BenchVectorFile() {
    const char* path = std::getenv("KARTOLA_BENCH_VEC");
    return path ? path : KARTOLA_WORLD_VEC;
}

void BM_ReadWholeFile(benchmark::State& state) {
    const std::string path = BenchVectorFile();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    constexpr std::int32_t kRun = 4096;
    constexpr std::int64_t kNoStop = std::numeric_limits<std::int64_t>::max();
    std::vector<double> longitudes(kRun);
    std::vector<double> latitudes(kRun);
    std::int64_t points = 0;
    for (auto _ : state) {
        CVectorReader reader;
        if (!reader.Open(path)) {
            state.SkipWithError("cannot open the vector file");
            return;
        }
        std::int32_t number, count;
        char letter;
        double sum = 0;
        while (reader.ReadHeader(number, letter, count)) {
            // In runs, as the drawing pass reads them.
            for (std::int32_t i = 0; i < count;) {
                std::int32_t read = reader.ReadPoints(std::min(count - i, kRun), kNoStop,
                                                      longitudes.data(), latitudes.data());
                if (read == 0 && reader.ReadPoint(longitudes[0], latitudes[0])) read = 1;
                if (read == 0) break;
                for (std::int32_t k = 0; k < read; ++k) sum += longitudes[k] + latitudes[k];
                i += read;
            }
            points += count;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(points);
    state.SetLabel(path);
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
