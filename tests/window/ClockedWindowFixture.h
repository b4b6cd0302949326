#pragma once

#include <QMainWindow>
#include <QObject>
#include <memory>

#include "WindowHarness.h"
#include "shell/UtcClock.h"

// What the tests of a window on a test clock share: a work folder holding
// the small world and a home in Kyiv, the passes watched, and the window
// made in the test program on the clock, shown and drawn.
class ClockedWindowFixture : public QObject {
protected:
    // `clock` must outlive the fixture; it is read from Start on.
    explicit ClockedWindowFixture(const UtcClock& clock) : m_clock(clock) {}

    // Before each test: the folder, its files and the pass watch.
    void MakeFolder();
    // After each test: the window closed, then the folder gone.
    void RemoveFolder();
    // The window made, shown, and its first map drawn.
    void Start();
    void Stop() { m_window.reset(); }

    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<PassWatch> m_passes;
    std::unique_ptr<QMainWindow> m_window;

private:
    const UtcClock& m_clock;
};
