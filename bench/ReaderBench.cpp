#include <benchmark/benchmark.h>

#include <string>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "settings/MapSettings.h"
#include "vector/VectorReader.h"

namespace {

std::string SyntheticVectorText(int records, int pointsPerRecord) {
    std::string text;
    for (int r = 0; r < records; ++r) {
        text += std::to_string(r) + " C " + std::to_string(pointsPerRecord) + "\n";
        for (int p = 0; p < pointsPerRecord; ++p) {
            text += std::to_string(-179.0 + (r * 7 + p) % 358) + " " +
                    std::to_string(-89.0 + (r * 3 + p) % 178) + "\n";
        }
    }
    return text;
}

void BM_ReadPoints(benchmark::State& state) {
    const std::string text = SyntheticVectorText(1000, 100);
    for (auto _ : state) {
        CVectorReader reader;
        reader.OpenMemory(text.data(), text.size());
        std::int32_t number, count;
        char letter;
        double lon, lat, sum = 0;
        while (reader.ReadHeader(number, letter, count)) {
            for (std::int32_t i = 0; i < count && reader.ReadPoint(lon, lat); ++i) sum += lon + lat;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadPoints);

void BM_GreatCircleAndProject(benchmark::State& state) {
    MapSettings settings;
    MapFrame frame;
    frame.SetupMapFrame(settings, false, 1920, 1080, 1778, 1778);
    frame.ReserveLabelMargin(20);
    double lat = -89.5;
    double lon = -179.5;
    for (auto _ : state) {
        double bearing, miles;
        GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, lat, lon, bearing, miles);
        int x, y;
        frame.ProjectGreatCircle(bearing, miles, x, y);
        benchmark::DoNotOptimize(x + y);
        lat = lat > 89 ? -89.5 : lat + 0.37;
        lon = lon > 179 ? -179.5 : lon + 0.71;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GreatCircleAndProject);

}  // namespace

BENCHMARK_MAIN();
