// The world.vec reader alone, over a whole file: KARTOLA_BENCH_VEC names
// it (default: the shipped data). Reports bytes and points per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vector/VectorReader.h"

namespace {

std::string BenchVectorFile() {
    const char* path = std::getenv("KARTOLA_BENCH_VEC");
    return path ? path : KARTOLA_WORLD_VEC;
}

void BM_ReadWholeFile(benchmark::State& state) {
    const std::string path = BenchVectorFile();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::int64_t points = 0;
    for (auto _ : state) {
        CVectorReader reader;
        if (!reader.Open(path)) {
            state.SkipWithError("cannot open the vector file");
            return;
        }
        std::int32_t number, count;
        char letter;
        double lon, lat, sum = 0;
        while (reader.ReadHeader(number, letter, count)) {
            for (std::int32_t i = 0; i < count && reader.ReadPoint(lon, lat); ++i) sum += lon + lat;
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
