#pragma once

#include <QGuiApplication>
#include <optional>

// The process set-up shared by the headless command line and the printing
// commands, which run without a window.

// On the command line stderr carries our own messages only; Qt's notes
// about the environment (no runtime folder, no session) would bury them.
void KeepSeriousMessagesOnly();

// Whether a display server is there to open windows on.
bool HasDisplay();

// Work without a window needs no display server either.
void UseOffscreenPlatform();

// Makes `app` Qt's GUI application for work without a window, on the
// offscreen platform unless another is asked for; leaves it empty when an
// application object is there already.
void MakeHeadlessApplication(std::optional<QGuiApplication>& app, int& argc, char** argv);

// Ends the process with `status` once stdout and stderr are out, without
// tearing down Qt and the libraries (fonts, plugins, caches), which the
// system frees anyway: for a command whose files are all settled. A
// sanitizer build returns `status` instead, for the leak check at exit.
int EndWithoutTeardown(int status);

// The locale of the environment, as Qt's application object takes it, for
// the commands that need no application object: their numbers and the
// system's messages read as they would with one.
void UseEnvironmentLocale();
