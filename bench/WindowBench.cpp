// The window while it draws: each iteration redraws the map and resizes
// the window twice, and the longest time the window's thread went without
// answering a timer is reported as max_stall_ms. KARTOLA_BENCH_VEC names
// the vector file (put in the current folder as world.vec).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "app/KartolaApp.h"
#include "app/Resource.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"

namespace {

void WaitUntilDrawn(CView* view) {
    while (view->IsDrawing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_WindowStaysResponsive(benchmark::State& state) {
    QTemporaryDir folder;
    const char* path = std::getenv("KARTOLA_BENCH_VEC");
    QFile::link(QString::fromLocal8Bit(path ? path : KARTOLA_WORLD_VEC), folder.filePath("world.vec"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        CKartolaApp app{QStringList()};
        app.InitInstance();
        CFrameWnd* frame = app.GetMainWnd();
        CView* view = frame->GetActiveView();
        WaitUntilDrawn(view);

        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 maxStall = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            maxStall = std::max(maxStall, now - lastTick);
            lastTick = now;
        });
        ticker.start(2);
        clock.start();
        int size = 0;
        for (auto _ : state) {
            frame->RouteCommand(ID_REDRAW);
            frame->resize(400 + size % 200, 450 + size % 100);
            frame->resize(420 + size % 200, 460 + size % 100);
            ++size;
            WaitUntilDrawn(view);
        }
        state.counters["max_stall_ms"] = static_cast<double>(maxStall);
        state.counters["passes"] = view->PassCount();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_WindowStaysResponsive)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(kartola);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
