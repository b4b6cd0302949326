// A whole drawing pass of the great-circle map with every layer into an
// image: the main window's client area (400 x 400) and a 1778 x 1778 page
// of pixels. KARTOLA_BENCH_VEC names the vector file.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <optional>
#include <string>

#include "device/QtDeviceContext.h"
#include "export/PngWriter.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

// One pass of the default map into `image`, as the window draws it, with
// the grey line of `sunUtcSeconds` when there is one.
bool DrawInto(QImage& image, const std::string& vectorPath,
              std::optional<std::int64_t> sunUtcSeconds = std::nullopt) {
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDeviceContext::Facts facts;
    facts.horzRes = image.width();
    facts.vertRes = image.height();
    facts.client = CRect{0, 0, image.width(), image.height()};
    QtDeviceContext dc(painter, facts);
    const MapSettings settings;
    MapRequest request = MapRequestFromSettings(settings);
    Caption caption = CaptionFromSettings(settings);
    std::string sunLine;
    if (sunUtcSeconds) AddGreyLine(*sunUtcSeconds, request, caption, sunLine);
    MapFrame frame;
    return DrawMap(dc, request, caption, frame, vectorPath) == 0;
}

// Passes into a square image of the side the benchmark's argument gives.
void DrawPasses(benchmark::State& state, std::optional<std::int64_t> sunUtcSeconds) {
    const char* path = std::getenv("KARTOLA_BENCH_VEC");
    const std::string vectorPath = path ? path : KARTOLA_WORLD_VEC;
    const int side = static_cast<int>(state.range(0));
    QImage image(side, side, QImage::Format_RGB32);
    for (auto _ : state) {
        if (!DrawInto(image, vectorPath, sunUtcSeconds)) {
            state.SkipWithError("cannot open the vector file");
            return;
        }
    }
    state.SetLabel(vectorPath);
}

void BM_PassIntoImage(benchmark::State& state) { DrawPasses(state, std::nullopt); }
BENCHMARK(BM_PassIntoImage)->Arg(400)->Arg(1778)->Unit(benchmark::kMillisecond);

// The same pass with the grey line at the December solstice's noon: what
// it adds is this less BM_PassIntoImage of the same side.
void BM_PassWithGreyLine(benchmark::State& state) {
    DrawPasses(state, 1797854400);  // 2026-12-21T12:00Z
}
BENCHMARK(BM_PassWithGreyLine)->Arg(1778)->Unit(benchmark::kMillisecond);

// The map of the pass above written as a PNG file into memory.
void BM_WritePng(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    QImage image(side, side, QImage::Format_RGB32);
    DrawInto(image, KARTOLA_WORLD_VEC);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WritePng(image, buffer);
        bytes = buffer.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePng)->Arg(400)->Arg(1778)->Unit(benchmark::kMillisecond);

}  // namespace
