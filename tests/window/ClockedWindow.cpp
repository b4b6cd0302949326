/*
 * Builds a MainWindow, started as from a terminal, on the caller's clock.
 */
#include "ClockedWindow.h"

#include "shell/MainWindow.h"

std::unique_ptr<QMainWindow> MakeClockedWindow(const UtcClock& clock) {
    return std::make_unique<MainWindow>(StartPlace::Terminal, std::string(), &clock);
}
