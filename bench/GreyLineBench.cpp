// What the grey line adds to a drawing pass: the four bands' geometry, their
// shades, edges and the subsolar mark drawn into a 1778 x 1778 image, on
// either map, as a pass with --grayline draws them before the records.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "device/QtDeviceContext.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "geo/SunPosition.h"
#include "render/GreyLineOverlay.h"
#include "render/PassTools.h"

namespace {

constexpr int kSide = 1778;
constexpr std::int64_t kSolstice = 1797854400;  // 2026-12-21T12:00Z

// London's whole world at the solstice, on the map `range` names (0: the
// great-circle map), and the frame of a 1778 x 1778 picture.
MapRequest SolsticeRequest(std::int64_t range) {
    MapRequest request;
    request.mapType = range == 0 ? MapType::GreatCircle : MapType::Plate;
    request.homeLatDeg = 51.5;
    request.homeLonDeg = -0.1;
    request.radiusKm = 20000;
    request.greyLine = true;
    request.sunUtcSeconds = kSolstice;
    return request;
}

MapFrame SquareFrame(const MapRequest& request) {
    MapFrame frame;
    frame.SetupMapFrame(request, false, kSide, kSide, kSide, kSide);
    frame.ReserveLabelMargin(20);
    return frame;
}

void BM_GreyLine(benchmark::State& state) {
    const MapRequest request = SolsticeRequest(state.range(0));
    const MapFrame frame = SquareFrame(request);
    PassTools tools;
    tools.colourCount = state.range(1) != 0 ? 1000 : 2;
    tools.labelUnit = 20;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QtDeviceContext::Facts facts;
    facts.horzRes = kSide;
    facts.vertRes = kSide;
    facts.client = CRect{0, 0, kSide, kSide};
    for (auto _ : state) {
        QPainter painter(&image);
        QtDeviceContext dc(painter, facts);
        DrawGreyLine(dc, request, frame, tools);
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "great circle" : "plate") +
                   (state.range(1) != 0 ? ", colour" : ", two colours: lines only"));
}
BENCHMARK(BM_GreyLine)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The four bands' geometry alone: sampling, projection and cutting.
void BM_GreyLineGeometry(benchmark::State& state) {
    const MapRequest request = SolsticeRequest(state.range(0));
    const MapFrame frame = SquareFrame(request);
    const LatLon sun = SubsolarPoint(kSolstice);
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const double elevation : kGreyLineElevationsDeg) {
            const GreyLineBand band = GreyLineBandOnMap(request, frame, sun, elevation);
            points += band.edgePositions.size();
            benchmark::DoNotOptimize(band.rings.data());
        }
    }
    state.counters["edge_points"] = static_cast<double>(points);
    state.SetLabel(state.range(0) == 0 ? "great circle" : "plate");
}
BENCHMARK(BM_GreyLineGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
