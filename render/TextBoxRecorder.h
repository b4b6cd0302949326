#pragma once

#include <vector>

#include "device/DeviceContext.h"
#include "render/PathLabelPlacer.h"

// A device that hands every call on to another and notes the box of every
// text drawn through it, measured by that device in the font and alignment
// of the moment: the caption, the overlays' and the paths' labels, whatever
// draws them, are the boxes the map's names must keep clear of. Each text
// costs one GetTextExtent on the device below.
class TextBoxRecorder : public CDC {
public:
    explicit TextBoxRecorder(CDC& device) : m_device(device) {}

    const std::vector<LabelBox>& Boxes() const { return m_boxes; }

    bool IsPrinting() override { return m_device.IsPrinting(); }
    int GetDeviceCaps(win::DeviceCapability index) override {
        return m_device.GetDeviceCaps(index);
    }
    CRect GetClientRect() override { return m_device.GetClientRect(); }
    win::HGDIOBJ CreatePointFont(int pointSizeTenths, const std::string& faceName) override {
        return m_device.CreatePointFont(pointSizeTenths, faceName);
    }
    win::HGDIOBJ CreatePen(int width, win::COLORREF colour) override {
        return m_device.CreatePen(width, colour);
    }
    win::HGDIOBJ CreateDottedPen(int width, win::COLORREF colour) override {
        return m_device.CreateDottedPen(width, colour);
    }
    win::HGDIOBJ CreateAlphaBrush(win::COLORREF colour, int alpha) override {
        return m_device.CreateAlphaBrush(colour, alpha);
    }
    win::HGDIOBJ SelectObject(win::HGDIOBJ object) override {
        return m_device.SelectObject(object);
    }
    void SelectStockObject(win::StockObject object) override { m_device.SelectStockObject(object); }
    bool DeleteObject(win::HGDIOBJ object) override { return m_device.DeleteObject(object); }
    int GetTextMetrics(win::TEXTMETRIC& metrics) override {
        return m_device.GetTextMetrics(metrics);
    }
    CSize GetTextExtent(const char* text, int length) override {
        return m_device.GetTextExtent(text, length);
    }
    void SetTextColor(win::COLORREF colour) override { m_device.SetTextColor(colour); }
    void SetTextAlign(unsigned alignment) override {
        m_alignment = alignment;
        m_device.SetTextAlign(alignment);
    }
    void TextOut(int x, int y, const char* text, int length) override;
    void MoveTo(int x, int y) override { m_device.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_device.LineTo(x, y); }
    void SetPixel(int x, int y, win::COLORREF colour) override { m_device.SetPixel(x, y, colour); }
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
             int endY) override {
        m_device.Arc(left, top, right, bottom, startX, startY, endX, endY);
    }
    void PolyPolygon(const win::POINT* points, const int* counts, int ringCount) override {
        m_device.PolyPolygon(points, counts, ringCount);
    }
    void SelectClip(ClipShape shape, const CRect& box) override { m_device.SelectClip(shape, box); }
    win::HCURSOR SetCursor(win::HCURSOR cursor) override { return m_device.SetCursor(cursor); }
    int ShowCursor(bool show) override { return m_device.ShowCursor(show); }
    int PeekLeftButtonDown() override { return m_device.PeekLeftButtonDown(); }
    bool QueryAbort() override { return m_device.QueryAbort(); }

private:
    CDC& m_device;
    unsigned m_alignment = win::TA_LEFT;
    std::vector<LabelBox> m_boxes;
};
