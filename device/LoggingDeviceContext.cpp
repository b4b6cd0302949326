/*
 * Wraps a device so that a drawing pass leaves a text record, one line to a call, while the real
 * device still does the work. Calls whose results are logged go to the device first; the others
 * are logged first and then forwarded, so their results do not appear. Handles are never written:
 * the Create methods give each object a name from a running count, and NameOf finds it again for
 * SelectObject and DeleteObject. This keeps the log the same whatever handle values a device hands
 * out.
 */
#include "device/LoggingDeviceContext.h"

#include <cstdio>
#include <ostream>

using win::COLORREF;
using win::DeviceCapability;
using win::GetBValue;
using win::GetGValue;
using win::GetRValue;
using win::HCURSOR;
using win::HGDIOBJ;
using win::IDC_WAIT;
using win::LoadCursor;
using win::StockObject;
using win::TA_CENTER;
using win::TEXTMETRIC;

std::string ColourText(COLORREF colour) {
    // Exactly "#", six digits and the closing zero. The Get functions mask each part to 8 bits, so
    // none needs more than two digits. Red is the low byte: 0x0000ff gives "#ff0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

// Goes by `length`, not by a closing zero; a length of 0 or less gives an empty pair of quotes.
// Bytes other than the quote and the backslash are copied as they are.
std::string QuotedText(const char* text, int length) {
    std::string quoted = "\"";
    for (int i = 0; i < length; ++i) {
        if (text[i] == '"' || text[i] == '\\') quoted += '\\';
        quoted += text[i];
    }
    quoted += '"';
    return quoted;
}

// Both are held by reference and must outlive this object.
LoggingDeviceContext::LoggingDeviceContext(CDC& device, std::ostream& log)
    : m_device(device), m_log(log) {}

// An object not created through this wrapper, such as the one a device had selected before the
// pass, has no entry and is called "previous".
std::string LoggingDeviceContext::NameOf(HGDIOBJ object) const {
    const auto name = m_names.find(object);
    return name != m_names.end() ? name->second : "previous";
}

bool LoggingDeviceContext::IsPrinting() {
    const bool printing = m_device.IsPrinting();
    m_log << "IsPrinting " << (printing ? 1 : 0) << '\n';
    return printing;
}

int LoggingDeviceContext::GetDeviceCaps(DeviceCapability index) {
    // Indexed by the enumerator's value, so the names must keep the order of DeviceCapability, and
    // a new capability needs its name here.
    static constexpr const char* kNames[] = {"NUMCOLORS", "HORZRES", "VERTRES"};
    const int value = m_device.GetDeviceCaps(index);
    m_log << "GetDeviceCaps " << kNames[index] << ' ' << value << '\n';
    return value;
}

CRect LoggingDeviceContext::GetClientRect() {
    const CRect rect = m_device.GetClientRect();
    // Left and top are left out because the interface fixes them at 0.
    m_log << "GetClientRect " << rect.right << ' ' << rect.bottom << '\n';
    return rect;
}

HGDIOBJ LoggingDeviceContext::CreatePointFont(int pointSizeTenths, const std::string& faceName) {
    const HGDIOBJ font = m_device.CreatePointFont(pointSizeTenths, faceName);
    const std::string name = "font" + std::to_string(++m_fontCount);
    // Assignment, not insertion: if the device gives out a deleted object's handle again, the new
    // name replaces the old one.
    m_names[font] = name;
    m_log << "CreatePointFont " << name << ' ' << pointSizeTenths << ' '
          << QuotedText(faceName.data(), static_cast<int>(faceName.size())) << '\n';
    return font;
}

HGDIOBJ LoggingDeviceContext::CreatePen(int width, COLORREF colour) {
    const HGDIOBJ pen = m_device.CreatePen(width, colour);
    const std::string name = "pen" + std::to_string(++m_penCount);
    m_names[pen] = name;
    m_log << "CreatePen " << name << ' ' << width << ' ' << ColourText(colour) << '\n';
    return pen;
}

HGDIOBJ LoggingDeviceContext::CreateDottedPen(int width, COLORREF colour) {
    const HGDIOBJ pen = m_device.CreateDottedPen(width, colour);
    // Shares its count with CreatePen: a solid pen followed by a dotted one are pen1 and pen2.
    const std::string name = "pen" + std::to_string(++m_penCount);
    m_names[pen] = name;
    m_log << "CreateDottedPen " << name << ' ' << width << ' ' << ColourText(colour) << '\n';
    return pen;
}

HGDIOBJ LoggingDeviceContext::CreateAlphaBrush(COLORREF colour, int alpha) {
    const HGDIOBJ brush = m_device.CreateAlphaBrush(colour, alpha);
    const std::string name = "brush" + std::to_string(++m_brushCount);
    m_names[brush] = name;
    m_log << "CreateAlphaBrush " << name << ' ' << ColourText(colour) << ' ' << alpha << '\n';
    return brush;
}

HGDIOBJ LoggingDeviceContext::SelectObject(HGDIOBJ object) {
    // The handle returned below is not logged. When the caller selects it again later, it shows
    // under its created name, or as "previous" if it has none.
    m_log << "SelectObject " << NameOf(object) << '\n';
    return m_device.SelectObject(object);
}

void LoggingDeviceContext::SelectStockObject(StockObject object) {
    // The name is fixed text because SYSTEM_FONT is the only StockObject; a second one would need
    // a choice here.
    m_log << "SelectStockObject SYSTEM_FONT\n";
    m_device.SelectStockObject(object);
}

bool LoggingDeviceContext::DeleteObject(HGDIOBJ object) {
    // The entry in m_names stays after the deletion, until a new object with the same handle
    // overwrites it.
    m_log << "DeleteObject " << NameOf(object) << '\n';
    return m_device.DeleteObject(object);
}

int LoggingDeviceContext::GetTextMetrics(TEXTMETRIC& metrics) {
    // The device has to fill `metrics` before the line can be written. The cast further down makes
    // the pitch byte print as a number; a std::uint8_t would go to the stream as a character.
    const int ok = m_device.GetTextMetrics(metrics);
    m_log << "GetTextMetrics " << ok << ' ' << metrics.tmHeight << ' ' << metrics.tmExternalLeading
          << ' ' << metrics.tmAveCharWidth << ' ' << static_cast<int>(metrics.tmPitchAndFamily)
          << '\n';
    return ok;
}

CSize LoggingDeviceContext::GetTextExtent(const char* text, int length) {
    const CSize size = m_device.GetTextExtent(text, length);
    m_log << "GetTextExtent " << QuotedText(text, length) << ' ' << size.cx << ' ' << size.cy
          << '\n';
    return size;
}

void LoggingDeviceContext::SetTextColor(COLORREF colour) {
    m_log << "SetTextColor " << ColourText(colour) << '\n';
    m_device.SetTextColor(colour);
}

void LoggingDeviceContext::SetTextAlign(unsigned alignment) {
    // Any value but TA_CENTER is logged as TA_LEFT, while the device gets the value itself.
    m_log << "SetTextAlign " << (alignment == TA_CENTER ? "TA_CENTER" : "TA_LEFT") << '\n';
    m_device.SetTextAlign(alignment);
}

void LoggingDeviceContext::TextOut(int x, int y, const char* text, int length) {
    m_log << "TextOut " << x << ' ' << y << ' ' << QuotedText(text, length) << '\n';
    m_device.TextOut(x, y, text, length);
}

void LoggingDeviceContext::MoveTo(int x, int y) {
    m_log << "MoveTo " << x << ' ' << y << '\n';
    m_device.MoveTo(x, y);
}

void LoggingDeviceContext::LineTo(int x, int y) {
    m_log << "LineTo " << x << ' ' << y << '\n';
    m_device.LineTo(x, y);
}

void LoggingDeviceContext::SetPixel(int x, int y, COLORREF colour) {
    m_log << "SetPixel " << x << ' ' << y << ' ' << ColourText(colour) << '\n';
    m_device.SetPixel(x, y, colour);
}

void LoggingDeviceContext::Arc(int left, int top, int right, int bottom, int startX, int startY,
                               int endX, int endY) {
    m_log << "Arc " << left << ' ' << top << ' ' << right << ' ' << bottom << ' ' << startX << ' '
          << startY << ' ' << endX << ' ' << endY << '\n';
    m_device.Arc(left, top, right, bottom, startX, startY, endX, endY);
}

void LoggingDeviceContext::PolyPolygon(const win::POINT* points, const int* counts, int ringCount) {
    m_log << "PolyPolygon " << ringCount;
    // The points of all rings lie in one array, so the sum of the counts says how many to write.
    // Rings of 4 and 3 points give "PolyPolygon 2 4 3" and then 7 pairs of x and y, all on one
    // line.
    int total = 0;
    for (int i = 0; i < ringCount; ++i) {
        m_log << ' ' << counts[i];
        total += counts[i];
    }
    for (int i = 0; i < total; ++i) m_log << ' ' << points[i].x << ' ' << points[i].y;
    m_log << '\n';
    m_device.PolyPolygon(points, counts, ringCount);
}

void LoggingDeviceContext::SelectClip(ClipShape shape, const CRect& box) {
    m_log << "SelectClip ";
    // Without a clip the box has no meaning and is not logged, though the device still receives
    // it.
    if (shape == ClipShape::None) {
        m_log << "none\n";
    } else {
        m_log << (shape == ClipShape::Ellipse ? "ellipse " : "rect ") << box.left << ' ' << box.top
              << ' ' << box.right << ' ' << box.bottom << '\n';
    }
    m_device.SelectClip(shape, box);
}

HCURSOR LoggingDeviceContext::SetCursor(HCURSOR cursor) {
    // Only the wait cursor has a name; any other handle, such as the one put back at the end of a
    // pass, is "previous".
    m_log << "SetCursor " << (cursor == LoadCursor(IDC_WAIT) ? "wait" : "previous") << '\n';
    return m_device.SetCursor(cursor);
}

int LoggingDeviceContext::ShowCursor(bool show) {
    // Logs the request only, not the number the device returns.
    m_log << "ShowCursor " << (show ? 1 : 0) << '\n';
    return m_device.ShowCursor(show);
}

bool LoggingDeviceContext::StartPage() {
    m_log << "StartPage\n";
    return m_device.StartPage();
}

int LoggingDeviceContext::PeekLeftButtonDown() {
    const int waiting = m_device.PeekLeftButtonDown();
    // The log's word for this call is PeekMessage, not the method's name; anything that searches
    // or compares logs depends on it.
    m_log << "PeekMessage " << waiting << '\n';
    return waiting;
}
