#include "device/QtDeviceContext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "device/SegmentClip.h"
#include "device/TextDecoding.h"

using win::COLORREF;
using win::DeviceCapability;
using win::GetBValue;
using win::GetGValue;
using win::GetRValue;
using win::HCURSOR;
using win::HGDIOBJ;
using win::HORZRES;
using win::kVariablePitchBit;
using win::NUMCOLORS;
using win::RGB;
using win::StockObject;
using win::TA_CENTER;
using win::TEXTMETRIC;
using win::VERTRES;

namespace {

constexpr HGDIOBJ kStockPen = 1;    // black, one pixel: current before any pass
constexpr HGDIOBJ kSystemFont = 2;  // the stock SYSTEM_FONT
constexpr HGDIOBJ kStockBrush = 3;  // no fill: current before any pass
constexpr HGDIOBJ kFirstObject = 4;
constexpr int kSystemFontPixels = 16;
// Lines are clipped to the device grown by this much on every side, so that
// Qt never sees coordinates far beyond the device.
constexpr int kGuardMargin = 256;
// A polyline is handed on in pieces of at most this many points, so that
// memory stays flat however long a record is. On vector devices each piece
// ends in a cap of its own, so their pieces are far longer: no record of
// real data is cut.
constexpr qsizetype kMaxRasterPolylinePoints = 4096;
constexpr qsizetype kMaxVectorPolylinePoints = 1 << 20;
// Vector devices draw a batch when its path reaches this many elements, so
// that a path never holds much of a large file's points at once.
constexpr int kBatchElements = 1 << 14;

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QPen MakePen(int width, COLORREF colour) {
    // Width 0 is Qt's cosmetic pen: one device pixel on every device.
    // Round joins on a pen two pixels wide differ from bevelled ones by no
    // more than a pixel, and cost a curve at every vertex of a coastline.
    QPen pen(ToQColor(colour), std::max(width, 0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

// Clips the segment to `box`; false when nothing is left.
bool ClipSegment(const QRect& box, double& x0, double& y0, double& x1, double& y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0;
    double t1;
    const ClipBox edges{static_cast<double>(box.left()), static_cast<double>(box.top()),
                        static_cast<double>(box.right()), static_cast<double>(box.bottom())};
    if (!ClipSegmentRange(edges, x0, y0, dx, dy, t0, t1)) return false;
    const double startX = x0 + t0 * dx;
    const double startY = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = startX;
    y0 = startY;
    return true;
}

// The text with every character that XML 1.0 cannot hold (control
// characters but tab and line breaks, U+FFFE, U+FFFF) shown as U+FFFD, so
// that the text of a hand-edited world.loc never makes an SVG invalid.
QString Printable(QString text) {
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        const bool allowedControl = code == u'\t' || code == u'\n' || code == u'\r';
        if ((code < 0x20 && !allowedControl) || code == 0xFFFE || code == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

}  // namespace

QtDeviceContext::QtDeviceContext(QPainter& painter, const Facts& facts)
    : m_painter(painter),
      m_facts(facts),
      m_nextObject(kFirstObject),
      m_selectedPen(kStockPen),
      m_selectedFont(kSystemFont),
      m_selectedBrush(kStockBrush) {
    m_systemFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    m_systemFont.setPixelSize(kSystemFontPixels);
    m_pens.emplace(kStockPen, MakePen(0, RGB(0, 0, 0)));
    m_penColours.emplace(kStockPen, RGB(0, 0, 0));
    m_brushes.emplace(kStockBrush, QBrush(Qt::NoBrush));
    m_painter.setPen(m_pens.at(kStockPen));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    const QPaintDevice* device = m_painter.device();
    const int width = device ? device->width() : m_facts.horzRes;
    const int height = device ? device->height() : m_facts.vertRes;
    m_guard =
        QRect(-kGuardMargin, -kGuardMargin, width + 2 * kGuardMargin, height + 2 * kGuardMargin);
    const QPaintEngine* engine = m_painter.paintEngine();
    const QPaintEngine::Type type = engine ? engine->type() : QPaintEngine::Raster;
    m_batchLines = type != QPaintEngine::Raster;
    // The trace's one-pixel lines are device pixels: on a picture of more
    // pixels than units (a HiDPI screen) they would leave a gap.
    m_traceTwoPixelPens = !m_batchLines && (!device || device->devicePixelRatio() == 1);
    // Qt's SVG writer draws each point as a square in a group of its own.
    m_pixelRuns = type == QPaintEngine::SVG;
}

// What waits is drawn at the end of a pass; not while an exception (say, a
// painter out of memory) unwinds past it, when drawing again would throw
// again inside a destructor.
QtDeviceContext::~QtDeviceContext() {
    if (std::uncaught_exceptions() == 0) FlushPending();
}

bool QtDeviceContext::IsPrinting() { return m_facts.printing; }

int QtDeviceContext::GetDeviceCaps(DeviceCapability index) {
    switch (index) {
        case NUMCOLORS:
            return m_facts.numColors;
        case HORZRES:
            return m_facts.horzRes;
        case VERTRES:
            return m_facts.vertRes;
    }
    return 0;
}

CRect QtDeviceContext::GetClientRect() { return m_facts.client; }

HGDIOBJ QtDeviceContext::CreatePointFont(int pointSizeTenths, const std::string& faceName) {
    QFont font;
    font.setFamilies({QString::fromStdString(faceName), QStringLiteral("Liberation Sans")});
    const long long height =
        std::llabs(static_cast<long long>(pointSizeTenths)) * kScreenLogPixelsY / 720;
    font.setPixelSize(static_cast<int>(std::clamp<long long>(height, 1, 1 << 20)));
    if (m_facts.numColors >= 0 && m_facts.numColors <= 2) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    const HGDIOBJ handle = m_nextObject++;
    m_fonts.emplace(handle, font);
    return handle;
}

HGDIOBJ QtDeviceContext::CreatePen(int width, COLORREF colour) {
    const HGDIOBJ handle = m_nextObject++;
    m_pens.emplace(handle, MakePen(width, colour));
    m_penColours.emplace(handle, colour);
    return handle;
}

HGDIOBJ QtDeviceContext::CreateDottedPen(int width, COLORREF colour) {
    const HGDIOBJ handle = CreatePen(width, colour);
    m_pens.at(handle).setStyle(Qt::DotLine);
    return handle;
}

HGDIOBJ QtDeviceContext::CreateAlphaBrush(COLORREF colour, int alpha) {
    QColor shade = ToQColor(colour);
    shade.setAlpha(std::clamp(alpha, 0, 255));
    const HGDIOBJ handle = m_nextObject++;
    m_brushes.emplace(handle, QBrush(shade));
    return handle;
}

HGDIOBJ QtDeviceContext::SelectObject(HGDIOBJ object) {
    if (object == m_selectedPen) return object;  // every record selects its pen
    if (m_brushes.count(object) != 0) return std::exchange(m_selectedBrush, object);
    if (auto pen = m_pens.find(object); pen != m_pens.end()) {
        FlushPending();
        m_painter.setPen(pen->second);
        m_penColour = m_penColours.at(object);
        return std::exchange(m_selectedPen, object);
    }
    if (m_fonts.count(object) != 0 || object == kSystemFont) {
        return std::exchange(m_selectedFont, object);
    }
    return 0;
}

void QtDeviceContext::SelectStockObject(StockObject) { m_selectedFont = kSystemFont; }

bool QtDeviceContext::DeleteObject(HGDIOBJ object) {
    if (object == m_selectedPen || object == m_selectedFont || object == m_selectedBrush ||
        object < kFirstObject) {
        return false;
    }
    m_penColours.erase(object);
    return m_pens.erase(object) + m_fonts.erase(object) + m_brushes.erase(object) != 0;
}

const QFont& QtDeviceContext::CurrentFont() const {
    const auto font = m_fonts.find(m_selectedFont);
    return font != m_fonts.end() ? font->second : m_systemFont;
}

int QtDeviceContext::GetTextMetrics(TEXTMETRIC& metrics) {
    const QFontMetrics fm(CurrentFont(), m_painter.device());
    metrics.tmHeight = fm.ascent() + fm.descent();
    metrics.tmExternalLeading = std::max(fm.leading(), 0);
    metrics.tmAveCharWidth = fm.averageCharWidth();
    metrics.tmPitchAndFamily = QFontInfo(CurrentFont()).fixedPitch() ? 0 : kVariablePitchBit;
    return 1;
}

CSize QtDeviceContext::GetTextExtent(const char* text, int length) {
    const QString string = Printable(
        DecodeText(std::string_view(text, static_cast<std::size_t>(std::max(length, 0)))));
    const QFontMetrics fm(CurrentFont(), m_painter.device());
    return CSize{fm.horizontalAdvance(string), fm.ascent() + fm.descent()};
}

void QtDeviceContext::SetTextColor(COLORREF colour) { m_textColour = colour; }

void QtDeviceContext::SetTextAlign(unsigned alignment) { m_textAlign = alignment; }

void QtDeviceContext::TextOut(int x, int y, const char* text, int length) {
    FlushPending();
    const QString string = Printable(
        DecodeText(std::string_view(text, static_cast<std::size_t>(std::max(length, 0)))));
    const QFont& font = CurrentFont();
    const QFontMetrics fm(font, m_painter.device());
    const int width = fm.horizontalAdvance(string);
    const int left = m_textAlign == TA_CENTER ? x - width / 2 : x;
    // The device's own background mode: text stands on an opaque white box.
    m_painter.fillRect(QRect(left, y, width, fm.ascent() + fm.descent()), Qt::white);
    const QPen pen = m_painter.pen();
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(m_textColour));
    m_painter.drawText(QPoint(left, y + fm.ascent()), string);
    m_painter.setPen(pen);
}

void QtDeviceContext::MoveTo(int x, int y) {
    EndPolyline();
    m_current = QPoint(x, y);
}

void QtDeviceContext::LineTo(int x, int y) {
    const QPoint to(x, y);
    if (InGuard(m_current) && InGuard(to)) {
        if (m_polyline.isEmpty()) m_polyline.append(m_current);
        m_polyline.append(to);
        if (m_polyline.size() >=
            (m_batchLines ? kMaxVectorPolylinePoints : kMaxRasterPolylinePoints)) {
            EndPolyline();
        }
    } else {
        EndPolyline();
        double x0 = m_current.x(), y0 = m_current.y(), x1 = x, y1 = y;
        if (ClipSegment(m_guard, x0, y0, x1, y1)) DrawClippedLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    m_current = to;
}

// On a raster device a two-pixel pen is traced as three one-pixel lines,
// the second and third a pixel left and a pixel up: a band two pixels wide
// in every direction, the pixels of Qt's own stroke but for about one in
// sixty at the corners, at a quarter of the cost. Other widths, vector
// devices and HiDPI pictures get Qt's stroke.
// The pen is looked at, not copied: a copy for every record's polyline
// cost more than the test.
template <typename DrawOneLine>
void QtDeviceContext::Trace(DrawOneLine draw) {
    if (!m_traceTwoPixelPens || m_painter.pen().width() != 2) {
        draw(QPoint(0, 0));
        return;
    }
    const QPen pen = m_painter.pen();
    m_painter.setPen(QPen(pen.color(), 0));
    for (const QPoint offset : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1)}) draw(offset);
    m_painter.setPen(pen);
}

void QtDeviceContext::DrawClippedLine(QPointF from, QPointF to) {
    if (m_batchLines) {
        m_lines.moveTo(from);
        m_lines.lineTo(to);
        if (m_lines.elementCount() >= kBatchElements) FlushPending();
        return;
    }
    Trace([&](QPoint offset) { m_painter.drawLine(from + offset, to + offset); });
}

// On a raster device the polyline since the last MoveTo is drawn at once.
// On a vector device it joins the batch, drawn first when there is no room
// left; a polyline longer than a whole batch is drawn on its own.
void QtDeviceContext::EndPolyline() {
    if (!m_batchLines) {
        DrawPolyline();
        return;
    }
    if (m_lines.elementCount() + m_polyline.size() > kBatchElements) DrawLineBatch();
    if (m_polyline.size() > kBatchElements) {
        DrawPolyline();
    } else if (m_polyline.size() >= 2) {
        m_lines.addPolygon(m_polyline);
    }
    m_polyline.clear();
}

void QtDeviceContext::DrawLineBatch() {
    if (!m_lines.isEmpty()) m_painter.drawPath(m_lines);
    m_lines.clear();
}

void QtDeviceContext::DrawPolyline() {
    if (m_polyline.size() >= 2) {
        // Moved in place and back: the polyline is not copied for every line drawn.
        Trace([this](QPoint offset) {
            if (offset.isNull()) {
                m_painter.drawPolyline(m_polyline);
                return;
            }
            m_polyline.translate(offset);
            m_painter.drawPolyline(m_polyline);
            m_polyline.translate(-offset);
        });
    }
    m_polyline.clear();
}

void QtDeviceContext::FlushPending() {
    if (m_batchLines) EndPolyline();
    DrawLineBatch();
    DrawPolyline();
    if (!m_pixels.isEmpty()) DrawPixels(m_pixels, m_painter.pen().color());
    m_pixels.clear();
}

void QtDeviceContext::DrawPixels(QPolygon points, const QColor& colour) {
    if (m_batchLines) SortOutRepeats(points);
    if (m_pixelRuns) {
        DrawPixelRuns(points, colour);
        return;
    }
    const QPen pen = m_painter.pen();
    m_painter.setPen(QPen(colour, 0));
    m_painter.drawPoints(points);
    m_painter.setPen(pen);
}

// A file keeps every point it is given: a coastline at full resolution
// sets the same pixels again and again, which in one colour look the same
// drawn once.
void QtDeviceContext::SortOutRepeats(QPolygon& points) {
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

// The squares Qt draws for points on a vector device, one device unit wide
// and centred on the point, merged along rows into strokes of a pen one unit
// wide: the same area in one path. The points come sorted by row.
void QtDeviceContext::DrawPixelRuns(const QPolygon& points, const QColor& colour) {
    QPainterPath runs;
    for (qsizetype first = 0; first < points.size();) {
        qsizetype end = first + 1;
        while (end < points.size() && points[end].y() == points[first].y() &&
               points[end].x() == points[end - 1].x() + 1) {
            ++end;
        }
        const double y = points[first].y();
        runs.moveTo(points[first].x() - 0.5, y);
        runs.lineTo(points[end - 1].x() + 0.5, y);
        first = end;
    }
    m_painter.strokePath(runs, QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
}

void QtDeviceContext::SetPixel(int x, int y, COLORREF colour) {
    const QPoint point(x, y);
    if (!InGuard(point)) return;
    if (colour != m_penColour) {
        FlushPending();
        DrawPixels(QPolygon({point}), ToQColor(colour));
        return;
    }
    // Pixels in the pen's colour wait from record to record until the pen
    // changes or other drawing comes: in one colour, lines and pixels make
    // the same pixels in any order, and a batch costs one pen change.
    if (m_pixels.isEmpty() || m_pixels.constLast() != point) m_pixels.append(point);
    if (m_pixels.size() >= kBatchElements) FlushPending();
}

void QtDeviceContext::Arc(int left, int top, int right, int bottom, int, int, int, int) {
    FlushPending();
    // The box's right and bottom are outside it, as QRect's width counts.
    const QRect box =
        QRect(QPoint(left, top), QPoint(right, bottom)).normalized().adjusted(0, 0, -1, -1);
    m_painter.drawEllipse(box);
}

void QtDeviceContext::PolyPolygon(const win::POINT* points, const int* counts, int ringCount) {
    FlushPending();
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (int ring = 0; ring < ringCount; ++ring) {
        QPolygon polygon;
        polygon.reserve(std::max(counts[ring], 0));
        for (int i = 0; i < counts[ring]; ++i, ++points)
            polygon.append(QPoint(points->x, points->y));
        area.addPolygon(polygon);
        area.closeSubpath();
    }
    m_painter.fillPath(area, m_brushes.at(m_selectedBrush));
}

void QtDeviceContext::SelectClip(ClipShape shape, const CRect& box) {
    FlushPending();
    const QRect rect = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))
                           .normalized()
                           .adjusted(0, 0, -1, -1);
    // The clip the painter came with (a window's update region) stays:
    // the pass's clip only narrows it.
    if (!m_ownClip) {
        m_ownClip = true;
        m_hadClip = m_painter.hasClipping();
        if (m_hadClip) m_givenClip = m_painter.clipPath();
    }
    if (m_hadClip) {
        m_painter.setClipPath(m_givenClip);
    } else {
        m_painter.setClipping(false);
    }
    const Qt::ClipOperation operation = m_hadClip ? Qt::IntersectClip : Qt::ReplaceClip;
    if (shape == ClipShape::Rectangle) m_painter.setClipRect(rect, operation);
    if (shape == ClipShape::Ellipse) {
        QPainterPath ellipse;
        ellipse.addEllipse(rect);
        m_painter.setClipPath(ellipse, operation);
    }
}

HCURSOR QtDeviceContext::SetCursor(HCURSOR cursor) { return std::exchange(m_cursor, cursor); }

int QtDeviceContext::ShowCursor(bool show) { return m_cursorCount += show ? 1 : -1; }

bool QtDeviceContext::StartPage() {
    auto* pages = dynamic_cast<QPagedPaintDevice*>(m_painter.device());
    return pages != nullptr && pages->newPage();
}

int QtDeviceContext::PeekLeftButtonDown() { return 0; }
