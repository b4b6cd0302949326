#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "app/MapOverrides.h"

// `kartola --render OUT [--log FILE] [--size WxH] [--page A4|Letter] [--mono]
//  [--loc FILE] [--vec FILE] [map options]`: one drawing pass into OUT with
//  no window, and the paths asked for over it.
// PNG and SVG are drawn as the screen draws them, PDF as a printed page.
struct RenderRequest {
    QString outputPath;
    QString logPath;
    QSize clientSize;
    QString pageName = QStringLiteral("A4");
    bool mono = false;
    QString settingsPath;  // empty: world.loc in the current folder, or the defaults
    QString vectorPath;    // empty: world.vec found by FindDataFile
    MapOverrides overrides;
};

// The square that fits the main window's client area.
constexpr int kDefaultClientSide = 400;

// Parses the arguments; on failure returns false with one line in `error`.
bool ParseRenderRequest(const QStringList& arguments, RenderRequest& request, QString& error);

// Renders the request; on failure returns false with one line in `error`,
// and nothing is left at the output or log paths.
bool RunRender(const RenderRequest& request, QString& error);

// Runs the whole command: messages on stderr, the process exit status back.
int RenderMain(const QStringList& arguments);
