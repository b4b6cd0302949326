// The window while it draws: each iteration redraws the map and resizes
// the window twice, and the longest time the window's thread went without
// answering a timer is reported as max_stall_ms. KARTOLA_BENCH_VEC names
// the vector file (put in the current folder as world.vec).
//
// And the time from a process's start to the first finished map in its
// window, for the shipped data and for KARTOLA_BENCH_VEC: each iteration
// starts this program afresh as `window_bench --first-map`, which runs the
// window's own main (the one kartola-shell.so holds, here linked in rather
// than loaded) and says the time when the view holds its first finished
// picture.
//
// And one redraw of the shipped map in a shown window, asked for by Redraw
// or by the grey line's minute.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cli/ShellModule.h"
#include "shell/MainWindow.h"
#include "shell/MapView.h"
#include "shell/UtcClock.h"

extern char** environ;

namespace {

constexpr const char* kFirstMapOption = "--first-map";

std::int64_t ClockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// In the `--first-map` process: once the application exists, watches for
// the view's first finished picture, then prints the time and the CPU time
// the process has had, and leaves at once, without the teardown that is no
// part of showing the map.
void WatchForTheFirstMap() {
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* view = qobject_cast<const MapView*>(widget);
            if (view == nullptr || view->PassCount() < 1 || view->IsDrawing()) continue;
            std::printf("%lld %lld\n", static_cast<long long>(ClockNs(CLOCK_MONOTONIC)),
                        static_cast<long long>(ClockNs(CLOCK_PROCESS_CPUTIME_ID)));
            std::fflush(stdout);
            std::_Exit(0);
        }
    });
    watch->start(1);
}

int FirstMapMain(int argc, char** argv) {
    qAddPreRoutine(WatchForTheFirstMap);
    argv[1] = argv[0];  // the window's main sees no options, as when started bare
    return KartolaShellMain(argc - 1, argv + 1);
}

struct FirstMap {
    double seconds = -1;     // from just before the process's start
    double cpuSeconds = -1;  // of all its threads
};

// Starts `window_bench --first-map` in `folder` and times its first map.
FirstMap TimeFirstMap(const QString& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string folderPath = folder.toStdString();
    posix_spawn_file_actions_addchdir_np(&actions, folderPath.c_str());
    std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::string option = kFirstMapOption;
    char* arguments[] = {self.data(), option.data(), nullptr};
    const std::int64_t start = ClockNs(CLOCK_MONOTONIC);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char text[64] = {};
    std::size_t length = 0;
    for (ssize_t got = 1; got > 0 && length + 1 < sizeof text;
         length += static_cast<std::size_t>(got)) {
        got = read(pipeEnds[0], text + length, sizeof text - 1 - length);
        if (got <= 0) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || status != 0 || length == 0)
        return {};
    char* rest = nullptr;
    const long long done = std::strtoll(text, &rest, 10);
    return {static_cast<double>(done - start) / 1e9,
            static_cast<double>(std::strtoll(rest, nullptr, 10)) / 1e9};
}

void BM_FirstMapFromProcessStart(benchmark::State& state, const QString& vectorPath) {
    QTemporaryDir folder;
    QFile::link(vectorPath, folder.filePath("world.vec"));
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    for (auto _ : state) {
        const FirstMap times = TimeFirstMap(folder.path());
        if (times.seconds < 0) {
            state.SkipWithError("the window's process failed");
            return;
        }
        state.SetIterationTime(times.seconds);
        milliseconds.push_back(times.seconds * 1e3);
        cpuMilliseconds.push_back(times.cpuSeconds * 1e3);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(cpuMilliseconds.begin(), cpuMilliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["min_ms"] = milliseconds.front();
    state.counters["max_ms"] = milliseconds.back();
    state.counters["cpu_median_ms"] = cpuMilliseconds[cpuMilliseconds.size() / 2];
    state.SetLabel(vectorPath.toStdString());
}

void WaitUntilDrawn(const MapView* view) {
    while (view->IsDrawing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_WindowStaysResponsive(benchmark::State& state) {
    QTemporaryDir folder;
    const char* path = std::getenv("KARTOLA_BENCH_VEC");
    QFile::link(QString::fromLocal8Bit(path ? path : KARTOLA_WORLD_VEC),
                folder.filePath("world.vec"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        MainWindow window;
        window.OpenDocument(QString());
        window.show();
        MainWindow* frame = &window;
        const MapView* view = &window.View();
        QAction* redraw = nullptr;
        for (QAction* action : window.menuBar()->actions()) {
            if (action->text() == QLatin1String("&Redraw")) redraw = action;
        }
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
            redraw->trigger();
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

// A clock the benchmark steps a minute at a time.
class SteppedClock : public UtcClock {
public:
    std::int64_t NowUtcSeconds() const override { return m_utcSeconds; }
    void Step() { m_utcSeconds += 60; }

private:
    std::int64_t m_utcSeconds = 1797854400;  // 2026-12-21T12:00Z
};

// One redraw of the shipped map as the window makes it, from the moment it
// is asked for to the finished picture: Redraw's (argument 0), or the grey
// line's when the clock's minute changes (argument 1, world.ini showing the
// grey line and following the clock). Waiting for the window's once-a-second
// look at the clock is not timed.
void BM_Redraw(benchmark::State& state) {
    const bool minute = state.range(0) != 0;
    QTemporaryDir folder;
    QFile::link(QStringLiteral(KARTOLA_WORLD_VEC), folder.filePath("world.vec"));
    if (minute) {
        QFile options(folder.filePath("world.ini"));
        if (!options.open(QIODevice::WriteOnly) || options.write("[grayline]\nshown=true\n") < 0) {
            state.SkipWithError("cannot write world.ini");
            return;
        }
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        SteppedClock clock;
        MainWindow window(StartPlace::Terminal, std::string(), &clock);
        window.OpenDocument(QString());
        window.show();
        const MapView* view = &window.View();
        QAction* redraw = nullptr;
        for (QAction* action : window.menuBar()->actions()) {
            if (action->text() == QLatin1String("&Redraw")) redraw = action;
        }
        WaitUntilDrawn(view);
        const int passesBefore = view->PassCount();
        for (auto _ : state) {
            if (minute) {
                clock.Step();
            } else {
                redraw->trigger();
            }
            while (!view->IsDrawing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const std::int64_t start = ClockNs(CLOCK_MONOTONIC);
            WaitUntilDrawn(view);
            state.SetIterationTime(static_cast<double>(ClockNs(CLOCK_MONOTONIC) - start) / 1e9);
        }
        state.counters["passes"] = view->PassCount() - passesBefore;
        state.SetLabel(minute ? "the grey line's minute" : "Redraw");
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_Redraw)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], kFirstMapOption) == 0) return FirstMapMain(argc, argv);
    QApplication app(argc, argv);
    QStringList vectorPaths = {QStringLiteral(KARTOLA_WORLD_VEC)};
    if (const char* path = std::getenv("KARTOLA_BENCH_VEC"))
        vectorPaths << QString::fromLocal8Bit(path);
    for (const QString& path : vectorPaths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const std::string name =
            "BM_FirstMapFromProcessStart/" + QFileInfo(path).fileName().toStdString();
        benchmark::RegisterBenchmark(
            name.c_str(),
            [absolute](benchmark::State& state) { BM_FirstMapFromProcessStart(state, absolute); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
    }
    Q_INIT_RESOURCE(kartola);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
