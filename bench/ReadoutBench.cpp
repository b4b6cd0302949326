// The window's pointer readout for one device point (the frame run
// backwards, then the ellipsoid's inverse problem and the texts), and the
// bearing and distance alone: what each pointer move costs, without a pass.
#include <benchmark/benchmark.h>

#include "geo/HomePath.h"
#include "geo/MapFrame.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"
#include "text/PathText.h"

namespace {

// A 1778 x 1778 window of the default home, of either map type.
MapFrame BenchFrame(const MapRequest& request) {
    MapFrame frame;
    frame.SetupMapFrame(request, false, 1920, 1080, 1778, 1778);
    frame.ReserveLabelMargin(20);
    return frame;
}

void BM_ReadoutAt(benchmark::State& state) {
    MapSettings settings;
    settings.m_nMapType = static_cast<std::int32_t>(state.range(0));
    const MapRequest request = MapRequestFromSettings(settings);
    const MapType mapType = request.mapType;
    const MapFrame frame = BenchFrame(request);
    int x = 0;
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadoutAt(frame, mapType, x, y));
        x = (x + 7) % 1778;
        y = (y + 13) % 1778;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadoutAt)->Arg(MAPTYPE_GREATCIRCLE)->Arg(MAPTYPE_MERCATOR);

void BM_PathFromHome(benchmark::State& state) {
    const LatLon home{51.4778, -0.0015};
    LatLon target{-89.5, -179.5};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PathFromHome(home, target));
        target.latDeg = target.latDeg > 89 ? -89.5 : target.latDeg + 0.37;
        target.lonDeg = target.lonDeg > 179 ? -179.5 : target.lonDeg + 0.71;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathFromHome);

}  // namespace
