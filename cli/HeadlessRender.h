#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/FontconfigReading.h"
#include "cli/MapOverrides.h"
#include "export/PixelBuffer.h"
#include "geo/LatLon.h"
#include "render/BearingTable.h"
#include "settings/LabelChoice.h"
#include "settings/RingChoice.h"

struct MapSettings;

// `kartola --render OUT [--log FILE] [--size WxH] [--page A4|Letter]
//  [--landscape] [--mono] [--loc FILE] [--vec FILE] [map options]`: one
// drawing pass into OUT with no window, and the paths asked for over it.
// PNG and SVG are drawn as the screen draws them, PDF as a printed page,
// portrait unless --landscape.
// Paths are the bytes given on the command line, UTF-8 or not.

// The square that fits the main window's client area.
constexpr int kDefaultClientSide = 400;

struct RenderRequest {
    std::string outputPath;
    std::string logPath;
    QSize clientSize{kDefaultClientSide, kDefaultClientSide};
    QString pageName = QStringLiteral("A4");
    bool landscape = false;
    bool mono = false;
    std::string settingsPath;  // empty: the world.loc FindSettingsFile finds, or the defaults
    std::string vectorPath;    // empty: world.vec found by FindDataFilePath
    MapOverrides overrides;
    bool greyLine = false;                 // --grayline
    std::int64_t sunUtcSeconds = 0;        // its instant, POSIX seconds; also of --magnetic
    bool magnetic = false;                 // --magnetic: RunRender finds the declination
    std::optional<double> declinationDeg;  // at home, for magnetic bearings
    std::optional<double> beamAzimuthDeg;  // --beam, in [0, 360)
    double beamWidthDeg = 60;              // --beamwidth
    RingChoice rings;             // world.ini's [rings], then --units, --ring-step, --ring-count
    std::string countryFilePath;  // --cty; empty: the one CountryFilePath finds
    std::string tableSource;      // --table FILE|dxcc; empty: no table
    TableOrder tableOrder = TableOrder::Bearing;  // --sort
    std::vector<std::string> tableLines;          // the table, read by SettleRender
    LabelChoice labels;                           // --labels
};

enum class OutputKind { Png, Svg, Pdf };

// The kind of output a path asks for by its suffix, in either case.
std::optional<OutputKind> OutputKindOf(const std::string& path);

// Checks a request read from the command line; on failure returns false
// with one line in `error`. A log that would overwrite the output or an
// input is refused.
bool CheckRenderRequest(const RenderRequest& request, QString& error);

// What a render begins on threads of its own before Qt starts: reading
// fontconfig's setup and, for a PNG, the picture's white memory. Begin it
// once the environment is settled (see FontconfigReading).
struct RenderHeadStart {
    explicit RenderHeadStart(const RenderRequest& request);

    FontconfigReading fonts;
    std::optional<PixelBuffer> pixels;
};

// Once Qt's application is made: settles the vector file the render reads
// (the shipped one when the current folder has none) and checks the log
// against it too; false with one line in `error` when the log would
// overwrite it. From then on a render that cannot go on (out of memory, a
// thread that cannot start) ends the program at std::terminate with its
// temporaries removed and one line said. The paths' callsigns and lists,
// and a bearing table asked for, are read here too, so that a bad list
// fails before anything is written; `status` is then the exit status.
bool SettleRender(RenderRequest& request, QString& error, int& status);

// Renders the request; on failure returns false with one line in `error`
// that names the cause ("No space left on device"). Each output is written
// whole or not at all: an old file stays as it was. The head start is
// waited for where the drawing needs it. Out of memory it does not return
// (see SettleRender).
bool RunRender(const RenderRequest& request, RenderHeadStart& headStart, QString& error);

// The same render for the window's Export, whose Qt and fonts are running
// already: the map of `settings` with the paths to `paths` drawn over it,
// in place of the request's settings file and overrides. Checks the
// request as CheckRenderRequest does, then writes and fails as RunRender.
bool RenderMapToFile(const RenderRequest& request, const MapSettings& settings,
                     const std::vector<LatLon>& paths, QString& error);
