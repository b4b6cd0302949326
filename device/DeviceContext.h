#pragma once

#include <cstdint>
#include <string>

// The drawing surface of a pass: the device operations the map is drawn
// with, whatever the device (window, image, SVG, PDF, printer, log).
// Coordinates are device units, x to the right and y downwards.

// Stand-ins for the window system's drawing types and constants, in a
// namespace of their own: the device log names them as that system does.
namespace win {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xff); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xff); }

enum DeviceCapability { NUMCOLORS, HORZRES, VERTRES };
enum TextAlignment : unsigned { TA_LEFT = 0, TA_CENTER = 6 };
enum StockObject { SYSTEM_FONT };

// A pen, brush or font made by a device; 0 is no object.
using HGDIOBJ = std::uint32_t;

struct POINT {
    int x = 0;
    int y = 0;
};

// The mouse cursors a pass uses; LoadCursor(IDC_WAIT) gives the wait cursor.
using HCURSOR = std::uint32_t;
enum SystemCursor { IDC_WAIT = 1 };
constexpr HCURSOR LoadCursor(SystemCursor cursor) { return static_cast<HCURSOR>(cursor); }

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    std::uint8_t tmPitchAndFamily = 0;  // kVariablePitchBit set: variable pitch
};
constexpr std::uint8_t kVariablePitchBit = 0x01;

}  // namespace win

// A width and height in device units.
struct CSize {
    int cx = 0;
    int cy = 0;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What SelectClip limits drawing to: the whole device, a rectangle or the
// ellipse inscribed in one.
enum class ClipShape { None, Rectangle, Ellipse };

// Points per inch times ten over the screen's vertical resolution: a font of
// `size` tenths of a point is size x kScreenLogPixelsY / 720 device units
// high on every device, printers included.
constexpr int kScreenLogPixelsY = 96;

class CDC {
public:
    virtual ~CDC() = default;

    virtual bool IsPrinting() = 0;
    // NUMCOLORS: negative for more than 256 colours. HORZRES, VERTRES: the
    // display or page size in device units.
    virtual int GetDeviceCaps(win::DeviceCapability index) = 0;
    // The client rectangle of the view being drawn; left and top are 0.
    virtual CRect GetClientRect() = 0;

    // A font `pointSizeTenths` tenths of a point high (the sign is ignored)
    // and a solid pen; width 0 is one device pixel.
    virtual win::HGDIOBJ CreatePointFont(int pointSizeTenths, const std::string& faceName) = 0;
    virtual win::HGDIOBJ CreatePen(int width, win::COLORREF colour) = 0;
    // A pen of dots, one device pixel wide for width 0: a twilight's line on
    // a two-colour device, where no shade can tell it from sunset's.
    virtual win::HGDIOBJ CreateDottedPen(int width, win::COLORREF colour) = 0;
    // A brush that lays `colour` over what is drawn, `alpha` of 255 parts
    // opaque (0 to 255): night's shades over the map.
    virtual win::HGDIOBJ CreateAlphaBrush(win::COLORREF colour, int alpha) = 0;
    // Draws with `object` from now on; returns the object of its kind that it
    // replaces.
    virtual win::HGDIOBJ SelectObject(win::HGDIOBJ object) = 0;
    virtual void SelectStockObject(win::StockObject object) = 0;
    // Releases an object that is not selected.
    virtual bool DeleteObject(win::HGDIOBJ object) = 0;

    // 1 on success.
    virtual int GetTextMetrics(win::TEXTMETRIC& metrics) = 0;
    // The box TextOut would draw `length` bytes of `text` in with the
    // selected font: its advance and the font's height, without leading.
    virtual CSize GetTextExtent(const char* text, int length) = 0;
    virtual void SetTextColor(win::COLORREF colour) = 0;
    virtual void SetTextAlign(unsigned alignment) = 0;
    // Draws `length` bytes of `text`; (x, y) is the top left or top centre.
    virtual void TextOut(int x, int y, const char* text, int length) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // A line from the current point up to, not including, (x, y).
    virtual void LineTo(int x, int y) = 0;
    virtual void SetPixel(int x, int y, win::COLORREF colour) = 0;
    // The ellipse in the bounding box, unfilled, in the current pen; equal
    // start and end points draw it whole.
    virtual void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
                     int endY) = 0;
    // Fills `ringCount` closed rings, `counts[i]` points each, one after
    // another in `points`, with the selected brush as one area under the
    // even-odd rule (ALTERNATE): a point inside an odd number of rings is
    // filled, so a ring inside another cuts a hole. No outline is drawn.
    virtual void PolyPolygon(const win::POINT* points, const int* counts, int ringCount) = 0;
    // From now on nothing is drawn outside `box` (ClipShape::Rectangle) or
    // the ellipse inscribed in it (ClipShape::Ellipse); ClipShape::None
    // draws on the whole device again. The box's right and bottom are
    // outside it, as for Arc.
    virtual void SelectClip(ClipShape shape, const CRect& box) = 0;

    // The cursor while a pass runs; returns the cursor it replaced.
    virtual win::HCURSOR SetCursor(win::HCURSOR cursor) = 0;
    virtual int ShowCursor(bool show) = 0;
    // Non-zero when a left-button press waits in the program's input queue;
    // the press stays queued.
    virtual int PeekLeftButtonDown() = 0;
    // True when the pass should end at once, inside a record if need be: a
    // click in the window, the window closing, Cancel while printing. Asked
    // every few thousand points; a device log does not record it.
    virtual bool QueryAbort() { return false; }

    // Ends the page and begins a blank one on a device of pages (a PDF, a
    // printer): the printed bearing table's further pages. False, drawing
    // nothing, on a device of one page.
    virtual bool StartPage() { return false; }
};
