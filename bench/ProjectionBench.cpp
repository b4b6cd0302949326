// GreatCircle and the great-circle transform for one point, over a spread
// of points round the world.
#include <benchmark/benchmark.h>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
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

}  // namespace
