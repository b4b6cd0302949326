// GreatCircle and the great-circle transform for one point, and the batch
// form for many, over a spread of points round the world.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
#include "render/PointMapper.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

// The window-sized map of the default home.
MapFrame BenchFrame() {
    MapFrame frame;
    frame.SetupMapFrame(MapRequestFromSettings(MapSettings()), false, 1920, 1080, 1778, 1778);
    frame.ReserveLabelMargin(20);
    return frame;
}

// Steps through points spread round the world, one per iteration.
struct PointWalk {
    double lat = -89.5;
    double lon = -179.5;
    void Next() {
        lat = lat > 89 ? -89.5 : lat + 0.37;
        lon = lon > 179 ? -179.5 : lon + 0.71;
    }
};

void LongRoad(const MapFrame& frame, const PointWalk& point, int& x, int& y) {
    double bearing, miles;
    GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, point.lat, point.lon, bearing, miles);
    frame.ProjectGreatCircle(bearing, miles, x, y);
}

void BM_GreatCircleAndProject(benchmark::State& state) {
    const MapFrame frame = BenchFrame();
    PointWalk point;
    for (auto _ : state) {
        int x, y;
        LongRoad(frame, point, x, y);
        benchmark::DoNotOptimize(x + y);
        point.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GreatCircleAndProject);

// The same points by the shortcut, falling back to the long road where it
// declines, as the drawing pass maps them.
void BM_ShortcutOrLongRoad(benchmark::State& state) {
    const MapFrame frame = BenchFrame();
    const GreatCircleShortcut shortcut(frame);
    PointWalk point;
    for (auto _ : state) {
        int x, y;
        if (!shortcut.Project(point.lat, point.lon, x, y)) LongRoad(frame, point, x, y);
        benchmark::DoNotOptimize(x + y);
        point.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortcutOrLongRoad);

// The walk's first points, laid out as the batch form takes them.
struct WalkPoints {
    static constexpr std::size_t kCount = 1 << 16;
    std::vector<double> lats;
    std::vector<double> lons;
    WalkPoints() {
        PointWalk point;
        for (std::size_t i = 0; i < kCount; ++i) {
            lats.push_back(point.lat);
            lons.push_back(point.lon);
            point.Next();
        }
    }
};

// As many points as a block of the reader thread holds.
constexpr std::size_t kBatch = 1024;

// The same points a batch at a time, as PointMapper::MapMany maps them: the
// shortcut in the widest lanes, the long road where it declines.
void BM_MapMany(benchmark::State& state) {
    const PointMapper mapper(MapRequestFromSettings(MapSettings()), BenchFrame());
    const WalkPoints points;
    std::vector<int> xs(kBatch);
    std::vector<int> ys(kBatch);
    std::size_t start = 0;
    for (auto _ : state) {
        mapper.MapMany(&points.lons[start], &points.lats[start], kBatch, xs.data(), ys.data());
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
        start = (start + kBatch) % WalkPoints::kCount;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}
BENCHMARK(BM_MapMany);

// The shortcut's batch form alone on each kind of lanes (the argument).
void BM_ProjectMany(benchmark::State& state) {
    const auto lanes = static_cast<ShortcutLanes>(state.range(0));
    if (!GreatCircleShortcut::Runs(lanes)) {
        state.SkipWithError("this processor lacks these lanes");
        return;
    }
    const GreatCircleShortcut shortcut(BenchFrame());
    const WalkPoints points;
    std::vector<int> xs(kBatch);
    std::vector<int> ys(kBatch);
    bool answered[kBatch];
    std::size_t start = 0;
    for (auto _ : state) {
        shortcut.ProjectMany(lanes, &points.lats[start], &points.lons[start], kBatch, xs.data(),
                             ys.data(), answered);
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(answered);
        benchmark::ClobberMemory();
        start = (start + kBatch) % WalkPoints::kCount;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}
BENCHMARK(BM_ProjectMany)
    ->ArgName("lanes")
    ->Arg(static_cast<int>(ShortcutLanes::Scalar))
    ->Arg(static_cast<int>(ShortcutLanes::Avx2))
    ->Arg(static_cast<int>(ShortcutLanes::Avx512));

}  // namespace
