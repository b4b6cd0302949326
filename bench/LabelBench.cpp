// What the names add to a drawing pass: every country name and DXCC prefix
// measured, placed clear of each other and drawn into a 1778 x 1778 image,
// on either map, as a pass with --labels countries,prefixes draws them over
// the finished map.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <iostream>

#include "device/QtDeviceContext.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/MapLabels.h"

namespace {

constexpr int kSide = 1778;

// The shipped names, read once.
const MapLabelData& ShippedLabels() {
    static const MapLabelData labels = [] {
        MapLabelData read;
        std::string why;
        if (!ReadLabelPointFile(KARTOLA_COUNTRY_LABELS, read.countries, why) ||
            !ReadLabelPointFile(KARTOLA_PREFIX_LABELS, read.prefixes, why)) {
            std::cerr << "label_bench: " << why << '\n';
            std::exit(1);
        }
        return read;
    }();
    return labels;
}

// London's whole world with countries and prefixes, on the map `range`
// names (0: the great-circle map).
MapRequest LabelledRequest(std::int64_t range) {
    MapRequest request;
    request.mapType = range == 0 ? MapType::GreatCircle : MapType::Plate;
    request.homeLatDeg = 51.5;
    request.homeLonDeg = -0.1;
    request.radiusKm = 20000;
    request.countryLabels = true;
    request.prefixLabels = true;
    return request;
}

void BM_MapLabels(benchmark::State& state) {
    const MapRequest request = LabelledRequest(state.range(0));
    MapFrame frame;
    frame.SetupMapFrame(request, false, kSide, kSide, kSide, kSide);
    const MapLabelData& labels = ShippedLabels();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QtDeviceContext::Facts facts;
    facts.horzRes = kSide;
    facts.vertRes = kSide;
    facts.client = CRect{0, 0, kSide, kSide};
    for (auto _ : state) {
        QPainter painter(&image);
        QtDeviceContext dc(painter, facts);
        DrawMapLabels(dc, request, frame, labels, {});
    }
    state.SetLabel(std::to_string(labels.countries.size() + labels.prefixes.size()) + " names, " +
                   (state.range(0) == 0 ? "great circle" : "plate"));
}
BENCHMARK(BM_MapLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
