#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>

#include "device/DeviceContext.h"

// A device that hands every call on to another device and writes the call,
// with what it was given and what it returned, as one line of the device
// log. Two passes that draw the same picture write the same log.
//
//   GetDeviceCaps NUMCOLORS -1      CreatePen pen1 0 #ff0000
//   SelectObject pen1               TextOut 300 14 "Latitude: 51:28.667N"
//
// The grey line's operations are described in docs/device-log.md.
class LoggingDeviceContext : public CDC {
public:
    LoggingDeviceContext(CDC& device, std::ostream& log);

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
    bool QueryAbort() override { return m_device.QueryAbort(); }

private:
    std::string NameOf(win::HGDIOBJ object) const;

    CDC& m_device;
    std::ostream& m_log;
    std::unordered_map<win::HGDIOBJ, std::string> m_names;
    int m_fontCount = 0;
    int m_penCount = 0;
    int m_brushCount = 0;
};

// "#rrggbb" in lower case.
std::string ColourText(win::COLORREF colour);

// The text in double quotes, with \" for a quote and \\ for a backslash.
std::string QuotedText(const char* text, int length);
