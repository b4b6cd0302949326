/*
 * Runs one drawing pass of the map, from measuring the device to deleting the pass's pens and
 * fonts. DrawMap fits the frame first, because the font sizes come from its short side, then makes
 * the fonts and measures the normal one for line height and label width. These go into a PassTools
 * that the overlay functions share. With the vector file open it makes the pens, paints background
 * shading, records and overlays in that order, and then unwinds: selections are put back before
 * the objects are deleted. The small size and metric helpers stand outside the anonymous namespace
 * because other drawing code uses them too.
 */
#include "render/MapPass.h"

#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/BeamWedgeOverlay.h"
#include "render/GreyLineOverlay.h"
#include "render/MapOverlays.h"
#include "render/PassTools.h"
#include "render/RecordStream.h"
#include "vector/VectorReader.h"

using win::COLORREF;
using win::HCURSOR;
using win::HGDIOBJ;
using win::HORZRES;
using win::IDC_WAIT;
using win::kVariablePitchBit;
using win::LoadCursor;
using win::NUMCOLORS;
using win::SYSTEM_FONT;
using win::TA_CENTER;
using win::TEXTMETRIC;
using win::VERTRES;

namespace {

// Stands in for a negative colour count, so that comparisons such as "more than two" come out
// right.
constexpr int kManyColours = 1000;
// The short side divided by this gives the type size in tenths of a point; a larger divisor means
// smaller type relative to the map.
constexpr int kScreenFontDivisor = 6;
constexpr int kPrinterFontDivisor = 9;
constexpr double kSmallFontScale = 0.75;
constexpr double kLargeFontScale = 1.2;
constexpr double kLabelWidthFactor = 0.6;
// Average character width assumed when the device gives no text metrics:
// half the fallback line height, in a variable-pitch font.
constexpr int kFallbackAveCharWidth = 5;
// Points drawn between two questions whether the pass should stop: a few
// milliseconds' work.
constexpr std::int32_t kAbortCheckPoints = 4096;

// Each pen is paired with its colour because lines are drawn with the pen, while single pixels
// need the colour itself. DrawMap creates and deletes the pens; this struct only carries the
// handles.
struct RecordPens {
    HGDIOBJ defaultPen;
    HGDIOBJ borderPen;
    HGDIOBJ continentPen;
    HGDIOBJ lakePen;
    HGDIOBJ yPen;
    COLORREF defaultColour, borderColour, continentColour, lakeColour, yColour;
};

// Selects the pen of a visible record and sets its colour; a letter without
// a pen of its own on a colour device keeps what is current.
void ChooseRecordPen(CDC& dc, const RecordPens& pens, const PassTools& tools, char codeLetter,
                     COLORREF& recordColour) {
    HGDIOBJ pen = 0;
    COLORREF colour = recordColour;
    // Without colour the continent pen is still kept apart, since it may be the thicker one.
    if (!tools.colour()) {
        pen = codeLetter == 'C' ? pens.continentPen : pens.defaultPen;
        colour = kBlack;
    } else {
        switch (codeLetter) {
            case 'B':
                pen = pens.borderPen, colour = pens.borderColour;
                break;
            case 'C':
                pen = pens.continentPen, colour = pens.continentColour;
                break;
            case 'I':
                pen = pens.defaultPen, colour = pens.defaultColour;
                break;
            case 'L':
                pen = pens.lakePen, colour = pens.lakeColour;
                break;
            case 'Y':
                pen = pens.yPen, colour = pens.yColour;
                break;
            default:
                // Returns before SelectObject, so both the pen and recordColour stay as the
                // previous record left them.
                return;
        }
    }
    dc.SelectObject(pen);
    recordColour = colour;
}

// Draws the records of the file until its end, a read failure or a waiting
// left click. A record whose drawing has begun is drawn to its last point,
// unless the device asks the pass to stop at once.
void DrawRecords(CDC& dc, CVectorReader& reader, const MapRequest& request, const MapFrame& frame,
                 const RecordPens& pens, const PassTools& tools) {
    using Kind = RecordStream::Kind;
    const PointMapper mapper(request, frame);
    RecordStream stream(reader, request, mapper, [&dc] { return dc.QueryAbort(); });
    COLORREF recordColour = kBlack;
    for (;;) {
        const RecordStream::Item& header = stream.Next();
        if (header.kind != Kind::Header) return;
        const std::int32_t count = header.count;
        ChooseRecordPen(dc, pens, tools, header.codeLetter, recordColour);
        // No points follow such a header, so the next item read is again a header.
        if (count < 1) continue;

        const RecordStream::Item& first = stream.Next();
        if (first.kind != Kind::Point) return;
        // Asked once per record, before its first stroke, so a click during a long record takes
        // effect at the next one.
        if (dc.PeekLeftButtonDown() != 0) return;
        int previousX = first.device.x;
        int previousY = first.device.y;
        dc.MoveTo(previousX, previousY);
        for (std::int32_t i = 1; i < count; ++i) {
            // Counting starts at 1, so a record of 10000 points asks at 4096 and 8192, and a short
            // record does not ask here at all.
            if (i % kAbortCheckPoints == 0 && dc.QueryAbort()) return;
            const RecordStream::Item& point = stream.Next();
            if (point.kind != Kind::Point) return;
            const int x = point.device.x;
            const int y = point.device.y;
            // LineTo leaves out its end point, so a line of no length would draw nothing; the
            // pixel keeps a shape visible when it shrinks to one spot.
            if (x == previousX && y == previousY) {
                dc.SetPixel(x, y, recordColour);
            } else {
                dc.LineTo(x, y);
            }
            previousX = x;
            previousY = y;
        }
    }
}

// The caller must first select another font, as GDI does not delete an object that is still
// selected.
void ReleaseFonts(CDC& dc, const PassTools& tools) {
    dc.DeleteObject(tools.largeFont);
    dc.DeleteObject(tools.smallFont);
    dc.DeleteObject(tools.normalFont);
}

}  // namespace

// Measures whichever font is selected at the time, so select the wanted font before calling.
int SelectedLineHeight(CDC& dc) {
    TEXTMETRIC metrics;
    if (dc.GetTextMetrics(metrics) != 1) return kFallbackLineHeight;
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int ColourCount(CDC& dc) {
    const int count = dc.GetDeviceCaps(NUMCOLORS);
    return count < 0 ? kManyColours : count;
}

// Integer division drops the remainder: a short side of 700 gives -116 on the screen and -77 in
// print.
int NormalFontSize(int shortSide, bool printing) {
    return -(shortSide / (printing ? kPrinterFontDivisor : kScreenFontDivisor));
}

// The cast cuts towards zero. From a normal size of -116 this gives -87, and the large size,
// -139.2, becomes -139.
int SmallFontSize(int shortSide, bool printing) {
    return static_cast<int>(NormalFontSize(shortSide, printing) * kSmallFontScale);
}

int LargeFontSize(int shortSide, bool printing) {
    return static_cast<int>(NormalFontSize(shortSide, printing) * kLargeFontScale);
}

// The metrics are not read unless measured is true, so they may be unset otherwise. The fallback
// gives 3 x 5 x 0.6 = 9 units; a fixed-pitch font averaging 7 gives 2 x 7 x 0.6 = 8.4, cut to 8.
int LabelUnit(bool measured, const TEXTMETRIC& metrics) {
    const int aveCharWidth = measured ? metrics.tmAveCharWidth : kFallbackAveCharWidth;
    const bool variablePitch = !measured || (metrics.tmPitchAndFamily & kVariablePitchBit) != 0;
    return static_cast<int>((variablePitch ? 3 : 2) * aveCharWidth * kLabelWidthFactor);
}

int DrawMap(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
            const std::string& vectorPath) {
    PassTools tools;
    tools.printing = dc.IsPrinting();
    const int horzRes = dc.GetDeviceCaps(HORZRES);
    const int vertRes = dc.GetDeviceCaps(VERTRES);
    const CRect client = dc.GetClientRect();
    // Must come before anything that reads the short side, which the font sizes below depend on.
    frame.SetupMapFrame(request, tools.printing, horzRes, vertRes, client.right, client.bottom);

    tools.colourCount = ColourCount(dc);

    const int baseSize = NormalFontSize(frame.m_nShortSide, tools.printing);
    tools.smallFont =
        dc.CreatePointFont(SmallFontSize(frame.m_nShortSide, tools.printing), "Arial");
    tools.normalFont = dc.CreatePointFont(baseSize, "Arial");
    tools.largeFont =
        dc.CreatePointFont(LargeFontSize(frame.m_nShortSide, tools.printing), "Arial");

    // Selected before measuring, because GetTextMetrics describes the current font.
    dc.SelectObject(tools.normalFont);
    TEXTMETRIC metrics;
    const bool measured = dc.GetTextMetrics(metrics) == 1;
    tools.normalLineHeight =
        measured ? metrics.tmHeight + metrics.tmExternalLeading : kFallbackLineHeight;
    tools.labelUnit = LabelUnit(measured, metrics);

    // Needs the line height measured above, and may change the map's size, so the label margin is
    // reserved afterwards.
    if (tools.printing) FitPrintedMap(frame, request, caption, tools);
    frame.ReserveLabelMargin(tools.labelUnit);

    dc.SetTextColor(tools.colour() && request.redLettering ? kRed : kBlack);
    dc.SetTextAlign(TA_CENTER);

    CVectorReader reader;
    // Fonts are the only objects made so far, and the cursor is untouched, so this exit has just
    // the fonts to undo.
    if (!reader.Open(vectorPath)) {
        dc.SelectStockObject(SYSTEM_FONT);
        ReleaseFonts(dc, tools);
        return 1;
    }

    const HCURSOR previousCursor = dc.SetCursor(LoadCursor(IDC_WAIT));
    // ShowCursor keeps a count, so this call must be matched by the ShowCursor(false) at the end.
    dc.ShowCursor(true);

    const bool colour = tools.colour();
    RecordPens pens{};
    pens.defaultColour = kBlack;
    pens.borderColour = colour ? kGreen : kBlack;
    pens.continentColour = kBlack;
    pens.lakeColour = colour ? kBlue : kBlack;
    pens.yColour = colour ? kRed : kBlack;
    const COLORREF overlayColour = colour ? kRed : kBlack;
    pens.defaultPen = dc.CreatePen(0, pens.defaultColour);
    pens.borderPen = dc.CreatePen(0, pens.borderColour);
    // Width 0 gives a line one pixel wide; thick lines affect the continents alone.
    pens.continentPen = dc.CreatePen(request.thickLines ? 2 : 0, pens.continentColour);
    pens.lakePen = dc.CreatePen(0, pens.lakeColour);
    pens.yPen = dc.CreatePen(0, pens.yColour);
    tools.overlayPen = dc.CreatePen(0, overlayColour);
    const HGDIOBJ previousPen = dc.SelectObject(pens.defaultPen);

    // Later drawing covers earlier drawing: the grey line and beam wedge lie beneath the record
    // lines, and the overlays lie on top.
    if (request.greyLine) DrawGreyLine(dc, request, frame, tools);
    if (request.beam || request.beamCommanded) DrawBeamWedge(dc, request, frame, tools);
    DrawRecords(dc, reader, request, frame, pens, tools);
    if (request.degrees) DrawOverlays(dc, request, caption, frame, tools);
    const bool addedLines = !caption.sun.empty() || !caption.magnetic.empty();
    // With degrees on the great-circle map DrawOverlays already draws the caption, so drawing
    // these lines here would repeat them. A plate with degrees and a Sun line does come through
    // here.
    if (addedLines && !(request.degrees && request.mapType == MapType::GreatCircle))
        DrawAddedCaptionAlone(dc, request, caption, frame, tools);

    // Puts the stock font and the earlier pen back, so that none of the objects deleted below is
    // still selected.
    dc.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(previousPen);
    for (HGDIOBJ pen : {pens.defaultPen, pens.borderPen, pens.continentPen, pens.lakePen, pens.yPen,
                        tools.overlayPen}) {
        dc.DeleteObject(pen);
    }
    reader.Close();
    dc.ShowCursor(false);
    dc.SetCursor(previousCursor);
    ReleaseFonts(dc, tools);
    return 0;
}
