#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "device/DeviceContext.h"

// A device that draws nothing and answers with fixed, hand-checkable facts:
// by default an 800 x 600 colour window whose normal font measures 4 units
// on average in a variable pitch (a label unit of 7) with lines of 13.
class FakeDeviceContext : public CDC {
public:
    bool printing = false;
    int numColors = -1;
    int horzRes = 1920;
    int vertRes = 1080;
    CRect client{0, 0, 800, 600};
    win::TEXTMETRIC metrics{12, 1, 4, win::kVariablePitchBit};
    bool metricsFail = false;
    // The PeekMessage calls, counted from 1, that find a waiting click.
    std::vector<int> clickAtPeek;
    // QueryAbort asks to stop from this call on, counted from 1; 0 never.
    int abortAtQuery = 0;
    int queries = 0;

    // What was left alive or selected at the end of a pass.
    std::map<win::HGDIOBJ, bool> alive;  // object -> is a pen
    std::set<win::HGDIOBJ> brushes;      // of those alive, the brushes
    win::HGDIOBJ selectedPen = kInitialPen;
    win::HGDIOBJ selectedBrush = kInitialBrush;
    win::HGDIOBJ selectedFont = kInitialFont;
    int cursorShowCount = 0;
    win::HCURSOR cursor = kInitialCursor;

    static constexpr win::HGDIOBJ kInitialPen = 1;
    static constexpr win::HGDIOBJ kInitialFont = 2;
    static constexpr win::HGDIOBJ kInitialBrush = 3;
    static constexpr win::HCURSOR kInitialCursor = 77;

    bool IsPrinting() override { return printing; }
    int GetDeviceCaps(win::DeviceCapability index) override {
        return index == win::NUMCOLORS ? numColors : index == win::HORZRES ? horzRes : vertRes;
    }
    CRect GetClientRect() override { return client; }
    win::HGDIOBJ CreatePointFont(int, const std::string&) override { return Make(false); }
    win::HGDIOBJ CreatePen(int, win::COLORREF) override { return Make(true); }
    win::HGDIOBJ CreateDottedPen(int, win::COLORREF) override { return Make(true); }
    win::HGDIOBJ CreateAlphaBrush(win::COLORREF, int) override {
        const win::HGDIOBJ brush = Make(false);
        brushes.insert(brush);
        return brush;
    }
    win::HGDIOBJ SelectObject(win::HGDIOBJ object) override {
        const bool pen = object == kInitialPen || (alive.count(object) && alive[object]);
        const bool brush = object == kInitialBrush || brushes.count(object) != 0;
        win::HGDIOBJ& slot = pen ? selectedPen : brush ? selectedBrush : selectedFont;
        const win::HGDIOBJ previous = slot;
        slot = object;
        return previous;
    }
    void SelectStockObject(win::StockObject) override { selectedFont = kInitialFont; }
    bool DeleteObject(win::HGDIOBJ object) override {
        if (object == selectedPen || object == selectedFont || object == selectedBrush)
            return false;
        brushes.erase(object);
        return alive.erase(object) != 0;
    }
    int GetTextMetrics(win::TEXTMETRIC& out) override {
        if (metricsFail) return 0;
        out = metrics;
        return 1;
    }
    // Every character as wide as the average one, a line's height high.
    CSize GetTextExtent(const char*, int length) override {
        return CSize{length * metrics.tmAveCharWidth, metrics.tmHeight};
    }
    void SetTextColor(win::COLORREF) override {}
    void SetTextAlign(unsigned) override {}
    void TextOut(int, int, const char*, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int, int, win::COLORREF) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    void PolyPolygon(const win::POINT*, const int*, int) override {}
    void SelectClip(ClipShape, const CRect&) override {}
    win::HCURSOR SetCursor(win::HCURSOR next) override { return std::exchange(cursor, next); }
    int ShowCursor(bool show) override { return cursorShowCount += show ? 1 : -1; }
    bool QueryAbort() override { return ++queries >= abortAtQuery && abortAtQuery > 0; }
    int PeekLeftButtonDown() override {
        ++m_peeks;
        for (int at : clickAtPeek) {
            if (at == m_peeks) return 1;
        }
        return 0;
    }

private:
    win::HGDIOBJ Make(bool pen) {
        alive[m_next] = pen;
        return m_next++;
    }
    win::HGDIOBJ m_next = 10;
    int m_peeks = 0;
};
