// What a target list and the printed bearing table cost: `--to @FILE` with
// 100 000 targets, both readings and the answer, into /dev/null; and every
// DXCC entity's table read from the shipped country file and drawn on PDF
// pages, the part of a render the table adds, whole and part by part.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/BearingTableSource.h"
#include "cli/TargetQuery.h"
#include "device/QtDeviceContext.h"
#include "dxcc/CountryFile.h"

namespace {

constexpr int kListTargets = 100000;

// Calls, prefixes, locators and positions in turn, with labels.
std::string MakeList() {
    const char* targets[] = {"DL1ABC", "K1TTT",       "JA1XYZ", "VK2AB", "9H1AW",
                             "FN20xr", "40.5,-75.25", "G4ABC",  "PY2XX", "ZS6AA"};
    std::string path = "/tmp/kartola-bench-list.txt";
    std::ofstream list(path);
    for (int i = 0; i < kListTargets; ++i) list << targets[i % 10] << " station " << i << '\n';
    return path;
}

void BM_ToList(benchmark::State& state) {
    const std::string path = MakeList();
    TargetQuery query;
    query.targets << QString::fromStdString("@" + path);
    QString error;
    query.overrides.SetHome("JN58td", error);
    query.format = static_cast<RowFormat>(state.range(0));
    const int savedStdout = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        ::dup2(null, STDOUT_FILENO);
        benchmark::DoNotOptimize(RunTargetQuery(query));
        ::dup2(savedStdout, STDOUT_FILENO);
    }
    ::close(null);
    ::close(savedStdout);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kListTargets);
}
BENCHMARK(BM_ToList)
    ->Arg(static_cast<int>(RowFormat::Plain))
    ->Arg(static_cast<int>(RowFormat::Csv))
    ->Unit(benchmark::kMillisecond);

const BearingTableSource kDxccTable{"dxcc", KARTOLA_CTY_DAT, TableOrder::Bearing, DistanceUnit::Km,
                                    std::nullopt};
constexpr LatLon kHome{48.8, 11.6};

void DrawOnPdf(const std::vector<std::string>& lines) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.horzRes = pdf.width();
    facts.vertRes = pdf.height();
    {
        QtDeviceContext device(painter, facts);
        DrawBearingTable(device, lines, CRect{}, pdf.width(), pdf.height(),
                         BearingTableFontHeight(pdf.width()));
    }
    painter.end();
    benchmark::DoNotOptimize(buffer.size());
}

// The table's parts one by one: the country file alone (everything, as a
// callsign's lookup wants it, against the entities alone, as the table
// reads it), the lines (file, geodesics, sorting, formatting), the drawing
// alone, and all of it.
void BM_ReadCountryFile(benchmark::State& state) {
    const auto extent = static_cast<CountryFile::Extent>(state.range(0));
    for (auto _ : state) {
        CountryFile file;
        std::string why;
        benchmark::DoNotOptimize(file.Read(KARTOLA_CTY_DAT, why, extent));
    }
}
BENCHMARK(BM_ReadCountryFile)
    ->Arg(static_cast<int>(CountryFile::Extent::Everything))
    ->Arg(static_cast<int>(CountryFile::Extent::EntitiesOnly))
    ->Unit(benchmark::kMillisecond);

void BM_DxccTableLines(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> lines;
        QString error;
        benchmark::DoNotOptimize(ReadBearingTableLines(kDxccTable, kHome, lines, error));
    }
}
BENCHMARK(BM_DxccTableLines)->Unit(benchmark::kMillisecond);

void BM_DxccTableDrawOnPdf(benchmark::State& state) {
    std::vector<std::string> lines;
    QString error;
    ReadBearingTableLines(kDxccTable, kHome, lines, error);
    for (auto _ : state) DrawOnPdf(lines);
}
BENCHMARK(BM_DxccTableDrawOnPdf)->Unit(benchmark::kMillisecond);

void BM_DxccTableOnPdf(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> lines;
        QString error;
        ReadBearingTableLines(kDxccTable, kHome, lines, error);
        DrawOnPdf(lines);
    }
}
BENCHMARK(BM_DxccTableOnPdf)->Unit(benchmark::kMillisecond);

}  // namespace
