#pragma once

#include <QMainWindow>
#include <memory>

#include "shell/UtcClock.h"

// The main window made in the test program itself, as the program makes
// it but reading the time from `clock`, which must outlive it. Apart from
// the window tests' harness, whose functions are named after the window's
// classes.
std::unique_ptr<QMainWindow> MakeClockedWindow(const UtcClock& clock);
