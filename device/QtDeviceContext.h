#pragma once

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <unordered_map>

#include "device/DeviceContext.h"

class QPainter;

// The largest picture a raster pass draws, on either side, in the window as
// on the command line.
constexpr int kMaxImageSide = 16384;

// The drawing surface over a QPainter, so that one pass draws on a window,
// an image, an SVG or PDF file and a printer alike.
class QtDeviceContext : public CDC {
public:
    // What the device says of itself; the painter's device has no say in it.
    struct Facts {
        bool printing = false;
        int numColors = -1;  // 2 for a black-and-white device
        int horzRes = 0;
        int vertRes = 0;
        CRect client;
    };

    QtDeviceContext(QPainter& painter, const Facts& facts);
    ~QtDeviceContext() override;

    bool IsPrinting() override;
    int GetDeviceCaps(win::DeviceCapability index) override;
    CRect GetClientRect() override;
    win::HGDIOBJ CreatePointFont(int pointSizeTenths, const std::string& faceName) override;
    win::HGDIOBJ CreatePen(int width, win::COLORREF colour) override;
    win::HGDIOBJ CreateDottedPen(int width, win::COLORREF colour) override;
    win::HGDIOBJ CreateAlphaBrush(win::COLORREF colour, int alpha) override;
    win::HGDIOBJ SelectObject(win::HGDIOBJ object) override;
    void SelectStockObject(win::StockObject object) override;
    bool DeleteObject(win::HGDIOBJ object) override;
    int GetTextMetrics(win::TEXTMETRIC& metrics) override;
    CSize GetTextExtent(const char* text, int length) override;
    void SetTextColor(win::COLORREF colour) override;
    void SetTextAlign(unsigned alignment) override;
    void TextOut(int x, int y, const char* text, int length) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, win::COLORREF colour) override;
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
             int endY) override;
    void PolyPolygon(const win::POINT* points, const int* counts, int ringCount) override;
    void SelectClip(ClipShape shape, const CRect& box) override;
    win::HCURSOR SetCursor(win::HCURSOR cursor) override;
    int ShowCursor(bool show) override;
    bool StartPage() override;
    int PeekLeftButtonDown() override;

private:
    const QFont& CurrentFont() const;
    void FlushPending();
    void EndPolyline();
    void DrawLineBatch();
    void DrawPolyline();
    void DrawPixels(QPolygon points, const QColor& colour);
    static void SortOutRepeats(QPolygon& points);
    void DrawPixelRuns(const QPolygon& points, const QColor& colour);
    void DrawClippedLine(QPointF from, QPointF to);
    template <typename DrawOneLine>
    void Trace(DrawOneLine draw);
    // QRect::contains, inline: it is asked for every point of a map.
    bool InGuard(QPoint point) const {
        return point.x() >= m_guard.left() && point.x() <= m_guard.right() &&
               point.y() >= m_guard.top() && point.y() <= m_guard.bottom();
    }

    QPainter& m_painter;
    Facts m_facts;
    QFont m_systemFont;
    std::unordered_map<win::HGDIOBJ, QFont> m_fonts;
    std::unordered_map<win::HGDIOBJ, QPen> m_pens;
    std::unordered_map<win::HGDIOBJ, win::COLORREF> m_penColours;
    std::unordered_map<win::HGDIOBJ, QBrush> m_brushes;
    win::COLORREF m_penColour = win::RGB(0, 0, 0);  // of the selected pen
    win::HGDIOBJ m_nextObject;
    win::HGDIOBJ m_selectedPen;
    win::HGDIOBJ m_selectedFont;
    win::HGDIOBJ m_selectedBrush;
    QPoint m_current;
    QRect m_guard;        // lines are clipped to this before they reach Qt
    QPolygon m_polyline;  // consecutive LineTo calls, drawn as one path
    QPolygon m_pixels;    // SetPixel calls in the pen's colour, drawn with it
    // On vector devices (SVG, PDF, printers) every line of the selected pen
    // waits in one path, and on SVG pixels are drawn as runs in one path:
    // a file holds a few elements per pen instead of one per line or pixel.
    bool m_batchLines = false;
    bool m_traceTwoPixelPens = false;
    bool m_pixelRuns = false;
    QPainterPath m_lines;
    win::COLORREF m_textColour = win::RGB(0, 0, 0);
    unsigned m_textAlign = win::TA_LEFT;
    bool m_ownClip = false;  // SelectClip has been called
    bool m_hadClip = false;
    QPainterPath m_givenClip;
    win::HCURSOR m_cursor = 0;
    int m_cursorCount = 0;
};
