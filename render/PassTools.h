#pragma once

#include "device/DeviceContext.h"

// What one drawing pass makes for itself and shares with the overlays; it
// lives for that pass only.
struct PassTools {
    bool printing = false;
    int colourCount = 0;  // NUMCOLORS, with "more than 256" counted as 1000
    win::HGDIOBJ smallFont = 0;
    win::HGDIOBJ normalFont = 0;
    win::HGDIOBJ largeFont = 0;
    win::HGDIOBJ overlayPen = 0;
    int normalLineHeight = 0;
    int labelUnit = 0;        // estimated width of one label character, device units
    int captionGapLines = 0;  // a printed caption's start below the map's square

    // More than two colours; otherwise everything is drawn in black.
    bool colour() const { return colourCount > 2; }
};

constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);
constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
constexpr win::COLORREF kGreen = win::RGB(0, 255, 0);
constexpr win::COLORREF kBlue = win::RGB(0, 0, 255);
constexpr win::COLORREF kDarkRed = win::RGB(64, 0, 0);

// Line height of a font whose metrics the device cannot give.
constexpr int kFallbackLineHeight = 10;

// Line height of the selected font: its height and external leading, or
// kFallbackLineHeight.
int SelectedLineHeight(CDC& dc);

// Font sizes of a pass in tenths of a point (negative, as the pass asks for
// them), from the short side of its drawing area.
int NormalFontSize(int shortSide, bool printing);
int SmallFontSize(int shortSide, bool printing);
int LargeFontSize(int shortSide, bool printing);

// The estimated width of one bearing-label character from the normal
// font's metrics, or from fallback ones when the device gave none.
int LabelUnit(bool measured, const win::TEXTMETRIC& metrics);

// NUMCOLORS of the device, with "more than 256" (a negative answer) counted
// as 1000.
int ColourCount(CDC& dc);
