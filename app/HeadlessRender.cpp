#include "app/HeadlessRender.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/DataFiles.h"
#include "app/PngWriter.h"
#include "geo/MapFrame.h"
#include "platform/LoggingDeviceContext.h"
#include "platform/QtDeviceContext.h"
#include "render/MapPass.h"
#include "render/PathOverlay.h"
#include "settings/MapSettings.h"

namespace {

constexpr int kMaxImageSide = 16384;
constexpr int kPdfDotsPerInch = 600;

std::optional<QSize> ParseSize(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return std::nullopt;
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts[0].toInt(&okWidth);
    const int height = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight || width < 1 || height < 1 || width > kMaxImageSide ||
        height > kMaxImageSide) {
        return std::nullopt;
    }
    return QSize(width, height);
}

enum class OutputKind { Png, Svg, Pdf };

std::optional<OutputKind> KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return OutputKind::Png;
    if (suffix == QLatin1String("svg")) return OutputKind::Svg;
    if (suffix == QLatin1String("pdf")) return OutputKind::Pdf;
    return std::nullopt;
}

QString SaveError(const QSaveFile& file) {
    return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
}

// The map drawn onto one painter, logged when asked for.
struct Pass {
    const MapSettings& settings;
    QString vectorPath;
    std::ostringstream* log;
    const std::vector<LatLon>& paths;  // drawn over the map, from home

    bool Draw(QPainter& painter, const QtDeviceContext::Facts& facts) const {
        QtDeviceContext device(painter, facts);
        if (log == nullptr) return DrawOn(device);
        LoggingDeviceContext logging(device, *log);
        return DrawOn(logging);
    }

    bool DrawOn(CDC& dc) const {
        MapFrame frame;
        if (DrawMap(dc, settings, frame, vectorPath.toStdString()) != 0) return false;
        DrawPaths(dc, settings, frame, paths);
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

// Pixel memory in huge pages where the system offers them: a large image
// then costs a few page faults instead of thousands, which on virtual
// machines weigh as much as drawing the map.
class PixelBuffer {
public:
    explicit PixelBuffer(std::size_t bytes) : m_bytes(RoundUp(bytes)) {
        m_data = std::aligned_alloc(kHugePageBytes, m_bytes);
        if (m_data != nullptr) ::madvise(m_data, m_bytes, MADV_HUGEPAGE);
    }
    ~PixelBuffer() { std::free(m_data); }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    uchar* data() const { return static_cast<uchar*>(m_data); }

private:
    static constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
    static std::size_t RoundUp(std::size_t bytes) {
        return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    }
    std::size_t m_bytes;
    void* m_data;
};

bool RenderPng(const RenderRequest& request, const Pass& pass, QSaveFile& out, QString& error) {
    const int bytesPerLine = request.clientSize.width() * 4;
    PixelBuffer pixels(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(request.clientSize.height()));
    if (pixels.data() == nullptr) {
        error = QStringLiteral("not enough memory for a %1 x %2 image")
                    .arg(request.clientSize.width())
                    .arg(request.clientSize.height());
        return false;
    }
    QImage image(pixels.data(), request.clientSize.width(), request.clientSize.height(),
                 bytesPerLine, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drawn = pass.Draw(painter, ScreenFacts(request.clientSize, request.mono));
    painter.end();
    if (!drawn) return false;
    if (request.mono) image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (!WritePng(image, out)) error = SaveError(out);
    return error.isEmpty();
}

bool RenderSvg(const RenderRequest& request, const Pass& pass, QSaveFile& out) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(request.clientSize);
    svg.setViewBox(QRect(QPoint(0, 0), request.clientSize));
    svg.setTitle(QStringLiteral("Kartola"));
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), request.clientSize), Qt::white);
    return pass.Draw(painter, ScreenFacts(request.clientSize, request.mono));
}

bool RenderPdf(const RenderRequest& request, const Pass& pass, QSaveFile& out) {
    QPdfWriter pdf(&out);
    pdf.setTitle(QStringLiteral("Kartola"));
    pdf.setCreator(QStringLiteral("Kartola"));
    pdf.setResolution(kPdfDotsPerInch);
    const auto pageId = request.pageName == QLatin1String("Letter") ? QPageSize::Letter
                                                                    : QPageSize::A4;
    pdf.setPageLayout(QPageLayout(QPageSize(pageId), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.numColors = request.mono ? 2 : -1;
    facts.horzRes = pdf.width();
    facts.vertRes = pdf.height();
    facts.client = CRect{0, 0, kDefaultClientSide, kDefaultClientSide};
    return pass.Draw(painter, facts);
}

bool WriteLog(const QString& path, const std::string& text, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = SaveError(file);
        return false;
    }
    return true;
}

bool TakeValue(const QStringList& arguments, int& i, QString& value, QString& error) {
    if (i + 1 >= arguments.size()) {
        error = QStringLiteral("%1 needs a value").arg(arguments[i]);
        return false;
    }
    value = arguments[++i];
    return true;
}

}  // namespace

bool ParseRenderRequest(const QStringList& arguments, RenderRequest& request, QString& error) {
    request.clientSize = QSize(kDefaultClientSide, kDefaultClientSide);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        QString value;
        if (option == QLatin1String("--mono")) {
            request.mono = true;
        } else if (option == QLatin1String("--render")) {
            if (!TakeValue(arguments, i, request.outputPath, error)) return false;
        } else if (option == QLatin1String("--log")) {
            if (!TakeValue(arguments, i, request.logPath, error)) return false;
        } else if (option == QLatin1String("--loc")) {
            if (!TakeValue(arguments, i, request.settingsPath, error)) return false;
        } else if (IsMapOption(option)) {
            if (!TakeMapOption(arguments, i, request.overrides, error)) return false;
        } else if (option == QLatin1String("--vec")) {
            if (!TakeValue(arguments, i, request.vectorPath, error)) return false;
        } else if (option == QLatin1String("--size")) {
            if (!TakeValue(arguments, i, value, error)) return false;
            const auto size = ParseSize(value);
            if (!size) {
                error = QStringLiteral("--size wants WIDTHxHEIGHT from 1x1 to %1x%1, not %2")
                            .arg(kMaxImageSide)
                            .arg(value);
                return false;
            }
            request.clientSize = *size;
        } else if (option == QLatin1String("--page")) {
            if (!TakeValue(arguments, i, value, error)) return false;
            if (value != QLatin1String("A4") && value != QLatin1String("Letter")) {
                error = QStringLiteral("--page wants A4 or Letter, not %1").arg(value);
                return false;
            }
            request.pageName = value;
        } else {
            error = QStringLiteral("unknown option %1").arg(option);
            return false;
        }
    }
    if (request.outputPath.isEmpty()) {
        error = QStringLiteral("--render needs an output file");
        return false;
    }
    if (!KindOf(request.outputPath)) {
        error = QStringLiteral("%1: the output must end in .png, .svg or .pdf")
                    .arg(request.outputPath);
        return false;
    }
    return true;
}

bool RunRender(const RenderRequest& request, QString& error) {
    MapSettings settings;
    if (!LoadSettings(request.settingsPath, settings, error)) return false;
    request.overrides.ApplyTo(settings);
    const QString vectorPath =
        request.vectorPath.isEmpty() ? FindDataFile(QStringLiteral("world.vec")) : request.vectorPath;
    if (!CheckReadableFile(vectorPath, "vector file", error)) return false;

    std::ostringstream log;
    if (!request.logPath.isEmpty()) {
        log << "# Kartola " << KARTOLA_VERSION << "\n# world.vec: "
            << vectorPath.toStdString() << '\n';
    }
    const Pass pass{settings, vectorPath, request.logPath.isEmpty() ? nullptr : &log,
                    request.overrides.paths};

    QSaveFile out(request.outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        error = SaveError(out);
        return false;
    }
    bool drawn = false;
    switch (*KindOf(request.outputPath)) {
        case OutputKind::Png: drawn = RenderPng(request, pass, out, error); break;
        case OutputKind::Svg: drawn = RenderSvg(request, pass, out); break;
        case OutputKind::Pdf: drawn = RenderPdf(request, pass, out); break;
    }
    if (!drawn) {
        if (error.isEmpty()) error = QStringLiteral("cannot open vector file %1").arg(vectorPath);
        out.cancelWriting();
        return false;
    }
    if (!request.logPath.isEmpty() && !WriteLog(request.logPath, log.str(), error)) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        error = SaveError(out);
        if (!request.logPath.isEmpty()) QFile::remove(request.logPath);
        return false;
    }
    return true;
}

int RenderMain(const QStringList& arguments) {
    RenderRequest request;
    QString error;
    if (!ParseRenderRequest(arguments, request, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 2;
    }
    if (!RunRender(request, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
