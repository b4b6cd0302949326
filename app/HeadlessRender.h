#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// `kartola --render OUT [--log FILE] [--size WxH] [--page A4|Letter]
//  [--landscape] [--mono] [--loc FILE] [--vec FILE]`: one drawing pass into
// OUT with no window. PNG and SVG are drawn as the screen draws them, PDF as
// a printed page, portrait unless --landscape.
struct RenderRequest {
    QString outputPath;
    QString logPath;
    QSize clientSize;
    QString pageName = QStringLiteral("A4");
    bool landscape = false;
    bool mono = false;
    QString settingsPath;  // empty: world.loc in the current folder, or the defaults
    QString vectorPath;    // empty: world.vec found by FindDataFile
};

// The square that fits the main window's client area.
constexpr int kDefaultClientSide = 400;

// True when `arguments` (without the program name) ask for a headless
// render.
bool IsRenderCommand(const QStringList& arguments);

// Parses the arguments; on failure returns false with one line in `error`.
bool ParseRenderRequest(const QStringList& arguments, RenderRequest& request, QString& error);

// Renders the request; on failure returns false with one line in `error`,
// and nothing is left at the output or log paths.
bool RunRender(const RenderRequest& request, QString& error);

// Runs the whole command: messages on stderr, the process exit status back.
int RenderMain(const QStringList& arguments);
