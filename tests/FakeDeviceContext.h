#pragma once

#include <map>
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
    TEXTMETRIC metrics{12, 1, 4, kVariablePitchBit};
    bool metricsFail = false;
    // The PeekMessage calls, counted from 1, that find a waiting click.
    std::vector<int> clickAtPeek;
    // QueryAbort asks to stop from this call on, counted from 1; 0 never.
    int abortAtQuery = 0;
    int queries = 0;

    // What was left alive or selected at the end of a pass.
    std::map<HGDIOBJ, bool> alive;  // object -> is a pen
    HGDIOBJ selectedPen = kInitialPen;
    HGDIOBJ selectedFont = kInitialFont;
    int cursorShowCount = 0;
    HCURSOR cursor = kInitialCursor;

    static constexpr HGDIOBJ kInitialPen = 1;
    static constexpr HGDIOBJ kInitialFont = 2;
    static constexpr HCURSOR kInitialCursor = 77;

    bool IsPrinting() override { return printing; }
    int GetDeviceCaps(DeviceCapability index) override {
        return index == NUMCOLORS ? numColors : index == HORZRES ? horzRes : vertRes;
    }
    CRect GetClientRect() override { return client; }
    HGDIOBJ CreatePointFont(int, const std::string&) override { return Make(false); }
    HGDIOBJ CreatePen(int, COLORREF) override { return Make(true); }
    HGDIOBJ SelectObject(HGDIOBJ object) override {
        const bool pen = object == kInitialPen || (alive.count(object) && alive[object]);
        HGDIOBJ& slot = pen ? selectedPen : selectedFont;
        const HGDIOBJ previous = slot;
        slot = object;
        return previous;
    }
    void SelectStockObject(StockObject) override { selectedFont = kInitialFont; }
    bool DeleteObject(HGDIOBJ object) override {
        if (object == selectedPen || object == selectedFont) return false;
        return alive.erase(object) != 0;
    }
    int GetTextMetrics(TEXTMETRIC& out) override {
        if (metricsFail) return 0;
        out = metrics;
        return 1;
    }
    void SetTextColor(COLORREF) override {}
    void SetTextAlign(unsigned) override {}
    void TextOut(int, int, const char*, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int, int, COLORREF) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    HCURSOR SetCursor(HCURSOR next) override { return std::exchange(cursor, next); }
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
    HGDIOBJ Make(bool pen) {
        alive[m_next] = pen;
        return m_next++;
    }
    HGDIOBJ m_next = 10;
    int m_peeks = 0;
};
