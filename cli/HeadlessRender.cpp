#include "cli/HeadlessRender.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <ostream>

#include "cli/BearingTableSource.h"
#include "cli/DataFiles.h"
#include "cli/LabelData.h"
#include "cli/MagneticAtHome.h"
#include "cli/Messages.h"
#include "cli/OutputFileDevice.h"
#include "cli/PrintedPage.h"
#include "cli/QueryAnswer.h"
#include "cli/TargetResolver.h"
#include "device/LoggingDeviceContext.h"
#include "device/QtDeviceContext.h"
#include "export/PngWriter.h"
#include "files/FileAccess.h"
#include "files/OutputFile.h"
#include "files/TemporaryFiles.h"
#include "geo/MapFrame.h"
#include "render/PathOverlay.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"
#include "settings/SettingsLocation.h"

std::optional<OutputKind> OutputKindOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    const QString suffix = QString::fromLatin1(path.substr(dot + 1)).toLower();
    if (suffix == QLatin1String("png")) return OutputKind::Png;
    if (suffix == QLatin1String("svg")) return OutputKind::Svg;
    if (suffix == QLatin1String("pdf")) return OutputKind::Pdf;
    return std::nullopt;
}

namespace {

constexpr int kPdfDotsPerInch = 600;

// A path for a message; the file itself is always named by its bytes.
QString WriteError(const std::string& path, const OutputFile& file) {
    const std::string why = file.Failed() ? file.Error() : SystemErrorText(ENOMEM);
    return QStringLiteral("cannot write %1: %2").arg(ShownPath(path), QString::fromLocal8Bit(why));
}

// The bearing table of a PDF page, and where it goes (PlaceBearingTable).
struct TablePlace {
    const std::vector<std::string>* lines = nullptr;
    BearingTablePlace place;
    int pageWidth = 0;
    int pageHeight = 0;
};

// The map drawn onto one painter, logged when asked for.
struct Pass {
    const MapSettings& settings;
    std::string vectorPath;
    std::ostream* log;
    const std::vector<LatLon>& paths;  // drawn over the map, from home
    FontconfigReading* fonts;          // read ahead on a thread, or by Qt itself
    bool greyLine;
    std::int64_t sunUtcSeconds;
    std::optional<double> declinationDeg;
    std::optional<double> beamAzimuthDeg;
    double beamWidthDeg;
    RingChoice rings;
    const LabelChoice& labelChoice;
    const MapLabelData& labels;

    bool Draw(QPainter& painter, const QtDeviceContext::Facts& facts,
              const TablePlace& table = {}) const {
        if (fonts != nullptr) fonts->Finish();
        QtDeviceContext device(painter, facts);
        if (log == nullptr) return DrawOn(device, table);
        LoggingDeviceContext logging(device, *log);
        return DrawOn(logging, table);
    }

    bool DrawOn(CDC& dc, const TablePlace& table) const {
        MapFrame frame;
        MapRequest request = MapRequestFromSettings(settings);
        Caption caption = CaptionFromSettings(settings);
        std::string sunLine;
        if (greyLine) AddGreyLine(sunUtcSeconds, request, caption, sunLine);
        std::string magneticLine;
        if (declinationDeg)
            AddMagnetic(*declinationDeg, sunUtcSeconds, request, caption, magneticLine);
        if (beamAzimuthDeg) {
            request.beam = true;
            request.beamAzimuthDeg = *beamAzimuthDeg;
            request.beamWidthDeg = beamWidthDeg;
        }
        AddRings(rings, request);
        ApplyLabelChoice(labelChoice, request);
        if (DrawLabelledMap(dc, request, caption, frame, vectorPath, paths, labels) != 0)
            return false;
        if (table.lines != nullptr && !table.lines->empty()) {
            DrawBearingTable(dc, *table.lines, table.place.besideMap, table.pageWidth,
                             table.pageHeight, table.place.fontHeight);
        }
        return true;
    }
};

QtDeviceContext::Facts ScreenFacts(QSize size, bool mono) {
    QtDeviceContext::Facts facts;
    facts.numColors = mono ? 2 : -1;
    facts.horzRes = size.width();
    facts.vertRes = size.height();
    facts.client = CRect{0, 0, size.width(), size.height()};
    return facts;
}

bool RenderPng(const RenderRequest& request, const Pass& pass, PixelBuffer& pixels, OutputFile& out,
               QString& error) {
    if (pixels.Data() == nullptr) {
        error = QStringLiteral("not enough memory for a %1 x %2 image")
                    .arg(pixels.Size().width())
                    .arg(pixels.Size().height());
        return false;
    }
    QImage image(pixels.Data(), pixels.Size().width(), pixels.Size().height(),
                 pixels.BytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&image);
    const bool drawn = pass.Draw(painter, ScreenFacts(request.clientSize, request.mono));
    painter.end();
    if (!drawn) return false;
    if (request.mono) image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    OutputFileDevice device(out);
    if (!WritePng(image, device)) error = WriteError(request.outputPath, out);
    return error.isEmpty();
}

bool RenderSvg(const RenderRequest& request, const Pass& pass, OutputFile& out) {
    OutputFileDevice device(out);
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(request.clientSize);
    svg.setViewBox(QRect(QPoint(0, 0), request.clientSize));
    svg.setTitle(QStringLiteral("Kartola"));
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), request.clientSize), Qt::white);
    return pass.Draw(painter, ScreenFacts(request.clientSize, request.mono));
}

bool RenderPdf(const RenderRequest& request, const Pass& pass, OutputFile& out) {
    OutputFileDevice device(out);
    QPdfWriter pdf(&device);
    pdf.setTitle(QStringLiteral("Kartola"));
    pdf.setCreator(QStringLiteral("Kartola"));
    pdf.setResolution(kPdfDotsPerInch);
    const auto pageId =
        request.pageName == QLatin1String("Letter") ? QPageSize::Letter : QPageSize::A4;
    pdf.setPageLayout(QPageLayout(
        QPageSize(pageId), request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF()));
    SetPrintedPageMargins(pdf);
    QPainter painter(&pdf);
    const BearingTablePlace place =
        PlaceBearingTable(request.tableLines, pdf.width(), pdf.height());
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.numColors = request.mono ? 2 : -1;
    // Beside a table the map is laid out as on a narrower page.
    facts.horzRes = place.mapWidth;
    facts.vertRes = pdf.height();
    facts.client = CRect{0, 0, kDefaultClientSide, kDefaultClientSide};
    const TablePlace table{&request.tableLines, place, pdf.width(), pdf.height()};
    return pass.Draw(painter, facts, table);
}

bool CheckReadableFile(const std::string& path, const char* what, QString& error) {
    std::string why;
    const int fd = OpenInputFile(path, why);
    if (fd < 0) {
        error = InputError(what, path, why);
        return false;
    }
    ::close(fd);
    return true;
}

// The log may not take the place of the output, of an input or of the
// program itself. Until the shipped data folders are known (they need the
// Qt application), the vector file is taken to be the current folder's.
bool CheckLogPath(const RenderRequest& request, QString& error) {
    // With none to read, the file a save would make: a log there would be
    // read as the settings next time.
    const SettingsFile settings =
        FindSettingsFile(kMapSettingsName, request.settingsPath, StartPlace::Terminal);
    const std::string settingsPath =
        settings.readPath.empty() ? settings.savePath : settings.readPath;
    const std::string vectorPath = request.vectorPath.empty() ? "world.vec" : request.vectorPath;
    for (const std::string* other : {&request.outputPath, &settingsPath, &vectorPath}) {
        if (NameSameFile(request.logPath, *other)) {
            error = QStringLiteral("--log %1 would overwrite %2")
                        .arg(ShownPath(request.logPath), ShownPath(*other));
            return false;
        }
    }
    if (NameSameFile(request.logPath, "/proc/self/exe")) {
        error = QStringLiteral("--log %1 would overwrite the program itself")
                    .arg(ShownPath(request.logPath));
        return false;
    }
    return true;
}

}  // namespace

bool CheckRenderRequest(const RenderRequest& request, QString& error) {
    if (request.outputPath.empty()) {
        error = QStringLiteral("--render needs an output file");
        return false;
    }
    if (!OutputKindOf(request.outputPath)) {
        error = QStringLiteral("%1: the output must end in .png, .svg or .pdf")
                    .arg(ShownPath(request.outputPath));
        return false;
    }
    return request.logPath.empty() || CheckLogPath(request, error);
}

namespace {

bool Render(const RenderRequest& request, const Pass& pass, PixelBuffer* pixels, OutputFile& out,
            QString& error) {
    switch (*OutputKindOf(request.outputPath)) {
        case OutputKind::Png:
            return RenderPng(request, pass, *pixels, out, error);
        case OutputKind::Svg:
            return RenderSvg(request, pass, out);
        case OutputKind::Pdf:
            return RenderPdf(request, pass, out);
    }
    return false;
}

// The output, and the log when one is asked for, drawn by one pass and
// each written whole or not at all.
bool WriteRender(const RenderRequest& request, const MapSettings& settings,
                 const std::vector<LatLon>& paths, FontconfigReading* fonts, PixelBuffer* pixels,
                 QString& error) {
    const std::string vectorPath =
        request.vectorPath.empty() ? FindDataFilePath("world.vec") : request.vectorPath;
    if (!CheckReadableFile(vectorPath, "vector file", error)) return false;
    OutputFile out;
    if (!out.Open(request.outputPath)) {
        error = WriteError(request.outputPath, out);
        return false;
    }
    OutputFile logFile;
    if (!request.logPath.empty() && !logFile.Open(request.logPath)) {
        error = WriteError(request.logPath, logFile);
        return false;
    }
    OutputFileBuffer logBuffer(logFile);
    std::ostream log(&logBuffer);
    if (!request.logPath.empty()) {
        log << "# Kartola " << KARTOLA_VERSION << "\n# world.vec: " << vectorPath << '\n';
    }
    std::vector<QString> labelWarnings;
    const MapLabelData labels = LoadMapLabels(request.labels, labelWarnings);
    for (const QString& warning : labelWarnings) Fail(0, warning);
    const Pass pass{settings,
                    vectorPath,
                    request.logPath.empty() ? nullptr : &log,
                    paths,
                    fonts,
                    request.greyLine,
                    request.sunUtcSeconds,
                    request.declinationDeg,
                    request.beamAzimuthDeg,
                    request.beamWidthDeg,
                    request.rings,
                    request.labels,
                    labels};
    if (!Render(request, pass, pixels, out, error)) {
        if (error.isEmpty() && out.Failed()) error = WriteError(request.outputPath, out);
        if (error.isEmpty())
            error = QStringLiteral("cannot open vector file %1").arg(ShownPath(vectorPath));
        return false;
    }
    // Both made safe on disk before either replaces its old file: a log that
    // fails leaves the old output too.
    if (!out.Finish()) {
        error = WriteError(request.outputPath, out);
        return false;
    }
    if (!request.logPath.empty() && (log.flush().fail() || !logFile.Finish())) {
        error = WriteError(request.logPath, logFile);
        return false;
    }
    if (!out.Commit()) {
        error = WriteError(request.outputPath, out);
        return false;
    }
    if (!request.logPath.empty() && !logFile.Commit()) {
        error = WriteError(request.logPath, logFile);
        return false;
    }
    return true;
}

// The declination at the settings' home for --magnetic; a map whose home
// lies off the earth has no bearings to give, magnetic or true.
bool AddDeclination(const MapSettings& settings, RenderRequest& request, QString& error) {
    const MapRequest map = MapRequestFromSettings(settings);
    const LatLon home{map.homeLatDeg, map.homeLonDeg};
    if (!IsOnEarth(home)) return true;
    QString warning;
    request.declinationDeg = DeclinationAtHome(home, request.sunUtcSeconds, error, warning);
    if (!warning.isEmpty()) Fail(0, warning);
    return request.declinationDeg.has_value();
}

// A ring step so fine that the map would have more rings than it draws is
// said: the map shows the first ones only, out from home.
void WarnOfCappedRings(const MapSettings& settings, const RingChoice& rings) {
    MapRequest request = MapRequestFromSettings(settings);
    AddRings(rings, request);
    if (request.mapType != MapType::GreatCircle || !request.degrees) return;  // no rings drawn
    MapFrame frame;
    frame.SetupMapFrame(request, false, 0, 0, 0, 0);
    if (!frame.m_rings.capped) return;
    Fail(0, QStringLiteral("a ring step of %1 %2 gives more than %3 rings on this map: the %3 "
                           "nearest home are drawn")
                .arg(QString::fromStdString(RingStepText(rings)),
                     QString::fromStdString(std::string(UnitName(rings.unit))))
                .arg(kMaxRingCount));
}

// A PNG's picture memory, begun at once.
void BeginPixels(const RenderRequest& request, std::optional<PixelBuffer>& pixels) {
    if (OutputKindOf(request.outputPath) == OutputKind::Png) pixels.emplace(request.clientSize);
}

}  // namespace

bool RunRender(const RenderRequest& request, RenderHeadStart& headStart, QString& error) {
    MapSettings settings;
    if (!LoadSettings(request.settingsPath, settings, error)) return false;
    request.overrides.ApplyTo(settings);
    RenderRequest drawn = request;
    if (request.magnetic && !AddDeclination(settings, drawn, error)) return false;
    WarnOfCappedRings(settings, request.rings);
    return WriteRender(drawn, settings, request.overrides.paths, &headStart.fonts,
                       headStart.pixels ? &*headStart.pixels : nullptr, error);
}

bool RenderMapToFile(const RenderRequest& request, const MapSettings& settings,
                     const std::vector<LatLon>& paths, QString& error) {
    if (!CheckRenderRequest(request, error)) return false;
    std::optional<PixelBuffer> pixels;
    BeginPixels(request, pixels);
    return WriteRender(request, settings, paths, nullptr, pixels ? &*pixels : nullptr, error);
}

RenderHeadStart::RenderHeadStart(const RenderRequest& request) { BeginPixels(request, pixels); }

namespace {

// Said when a render fails where nothing may be allocated any more, made
// before it begins: "kartola: cannot write OUT: ".
char failureLead[320];

// Nothing is left to do when stderr fails too.
void Say(const char* text) {
    int ignored = 0;
    WriteAll(STDERR_FILENO, text, std::strlen(text), ignored);
}

// Qt's painters and writers are not made to unwind out of memory: their
// destructors draw and write again, and throw again, and code that calls
// them takes them for destructors that never throw, so the files begun are
// not dropped on the way. An allocation failure (or a thread that cannot
// be started) is therefore caught nowhere: it reaches std::terminate, and
// the render ends here, with the temporaries gone, the old files kept and
// one line said.
[[noreturn]] void EndRenderThatCannotGoOn() {
    RemoveRememberedTemporaries();
    Say(failureLead);
    try {
        if (std::current_exception()) throw;
        Say("the render ended unexpectedly");
    } catch (const std::bad_alloc&) {
        Say(std::strerror(ENOMEM));
    } catch (const std::exception& other) {
        Say(other.what());
    } catch (...) {
        Say("the render ended unexpectedly");
    }
    Say("\n");
    std::_Exit(1);
}

void EndRenderOnTerminate(const RenderRequest& request) {
    std::snprintf(failureLead, sizeof failureLead, "kartola: cannot write %s: ",
                  ShownPath(request.outputPath).left(200).toLocal8Bit().constData());
    std::set_terminate(EndRenderThatCannotGoOn);
}

bool ReadTable(RenderRequest& request, QString& error) {
    LatLon home;
    bool builtInHome = false;
    if (!LoadHome(request.settingsPath, request.overrides, home, builtInHome, error)) return false;
    BearingTableSource source{request.tableSource, request.countryFilePath, request.tableOrder,
                              request.rings.unit, std::nullopt};
    if (request.magnetic) {
        QString warning;  // said once, when the map's declination is found
        source.declinationDeg = DeclinationAtHome(home, request.sunUtcSeconds, error, warning);
        if (!source.declinationDeg) return false;
    }
    return ReadBearingTableLines(source, home, request.tableLines, error);
}

}  // namespace

bool SettleRender(RenderRequest& request, QString& error, int& status) {
    EndRenderOnTerminate(request);
    status = 2;
    if (request.vectorPath.empty()) request.vectorPath = FindDataFilePath("world.vec");
    if (!request.logPath.empty() && !CheckLogPath(request, error)) return false;
    TargetResolver resolver(request.countryFilePath);
    if (!request.overrides.ResolvePaths(resolver, error, status)) return false;
    status = 2;
    const bool pdf = OutputKindOf(request.outputPath) == OutputKind::Pdf;
    return request.tableSource.empty() || !pdf || ReadTable(request, error);
}
