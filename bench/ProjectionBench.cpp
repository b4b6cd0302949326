// GreatCircle and the great-circle transform for one point, over a spread
// of points round the world.
#include <benchmark/benchmark.h>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
#include "settings/MapSettings.h"

namespace {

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

// The same points by the shortcut, falling back to the long road where it
// declines, as the drawing pass maps them.
void BM_ShortcutOrLongRoad(benchmark::State& state) {
    MapSettings settings;
    MapFrame frame;
    frame.SetupMapFrame(settings, false, 1920, 1080, 1778, 1778);
    frame.ReserveLabelMargin(20);
    const GreatCircleShortcut shortcut(frame);
    double lat = -89.5;
    double lon = -179.5;
    for (auto _ : state) {
        int x, y;
        if (!shortcut.Project(lat, lon, x, y)) {
            double bearing, miles;
            GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, lat, lon, bearing, miles);
            frame.ProjectGreatCircle(bearing, miles, x, y);
        }
        benchmark::DoNotOptimize(x + y);
        lat = lat > 89 ? -89.5 : lat + 0.37;
        lon = lon > 179 ? -179.5 : lon + 0.71;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortcutOrLongRoad);

}  // namespace
