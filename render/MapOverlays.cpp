/*
 * Draws what lies over the map itself: the graticule on the plate, or the spokes, range rings,
 * bearings and caption on the great-circle map. For a printed great-circle map the layout is
 * settled beforehand by FitPrintedMap, which stores the caption gap in PassTools; the drawing
 * functions read it back, so it has to run before them. Text heights are taken from whichever font
 * is selected, so each font is selected before its line is measured.
 */
#include "render/MapOverlays.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/PassTools.h"
#include "text/Caption.h"

using win::TA_CENTER;
using win::TA_LEFT;

namespace {

constexpr int kBearingStepDeg = 10;
// Space between a printed map and its caption, in normal lines: the wide gap where the page has
// room for it, otherwise the narrow one.
constexpr int kCaptionGapLines = 4;
constexpr int kFittedCaptionGapLines = 1;
constexpr int kCaptionLines = 3;

// The caption's lines after the location's three, in order.
std::vector<std::string_view> AddedLines(const Caption& caption) {
    std::vector<std::string_view> lines;
    for (std::string_view line : {caption.sun, caption.magnetic}) {
        // An empty line is left out altogether, so it takes no height in the layout either. The
        // list holds views, so the text behind them must outlive it.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void DrawLabel(CDC& dc, int x, int y, const std::string& text) {
    dc.TextOut(x, y, text.data(), static_cast<int>(text.size()));
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void DrawPlateGraticule(CDC& dc, const MapFrame& frame, const PassTools& tools) {
    // Must be above zero, or the loops below would not end.
    const double step = frame.m_dGridStep;
    int x0, y0, x1, y1;
    dc.SelectObject(tools.overlayPen);
    for (double lon = -180; lon <= 180; lon += step) {
        frame.ProjectPlate(lon, -90, x0, y0);
        frame.ProjectPlate(lon, 90, x1, y1);
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    }
    for (double lat = -90; lat <= 90; lat += step) {
        frame.ProjectPlate(-180, lat, x0, y0);
        frame.ProjectPlate(180, lat, x1, y1);
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    }

    dc.SelectObject(tools.smallFont);
    const int halfLine = SelectedLineHeight(dc) / 2;
    dc.SetTextAlign(TA_CENTER);
    // Labels stop short of 180 and 90 although the lines include them: a step of 30 draws 13
    // meridians with 12 labels, -180 to 150, and 7 parallels with 6 labels, -90 to 60.
    for (double lon = -180; lon < 180; lon += step) {
        frame.ProjectPlate(lon, 0, x0, y0);
        // Raised by half a line, so that the text is centred on the equator rather than hanging
        // below it.
        DrawLabel(dc, x0, y0 - halfLine, Format("%.0f", lon));
    }
    for (double lat = -90; lat < 90; lat += step) {
        frame.ProjectPlate(0, lat, x0, y0);
        DrawLabel(dc, x0, y0 - halfLine, Format("%.0f", lat));
    }
}

// Device radius of the range ring at `ringKm`.
int RingRadius(const MapFrame& frame, double ringKm) {
    // The distance becomes miles, then a share of the map's radius, then device units: a ring at a
    // fifth of the radius on a plot of 400 units gets 80. Rings and their labels both use this, so
    // they stay together.
    return TruncateToInt(ringKm / kKmPerStatuteMile / frame.m_dRadiusMiles * frame.m_nPlotRadius);
}

// "2000km", "500mi", "2.5nmi": whole distances as they always read, a step
// with a fraction to the thousandth it was given in, without trailing zeros.
std::string RingLabel(double distance, DistanceUnit unit) {
    std::string figure = Format("%.0f", distance);
    if (std::floor(distance) != distance) {
        figure = Format("%.3f", distance);
        // The three decimals guarantee a point, which stops the trimming before it reaches the
        // whole digits: 2.500 becomes 2.5. If only zeros followed, as when 1.9999 rounds to 2.000,
        // the bare point goes as well and leaves 2.
        figure.erase(figure.find_last_not_of('0') + 1);
        if (figure.back() == '.') figure.pop_back();
    }
    return figure + std::string(UnitName(unit));
}

void DrawGreatCircleOverlay(CDC& dc, const MapRequest& request, const Caption& caption,
                            const MapFrame& frame, const PassTools& tools) {
    const int centerX = frame.m_nCenterX;
    const int centerY = frame.m_nPrintOffset + frame.m_nCenterY;
    const RangeRings& rings = frame.m_rings;
    // Without a ring on the map the spokes start at home.
    const double firstRingMiles = rings.count > 0 ? frame.m_dRingStepKm / kKmPerStatuteMile : 0;
    int x, y;

    dc.SelectObject(tools.overlayPen);
    for (int bearing = 0; bearing < 360; bearing += kBearingStepDeg) {
        // Only the four quarter bearings run from the centre. The other 32 spokes start at the
        // first ring, which keeps the middle of the map clear.
        if (bearing % 90 == 0) {
            dc.MoveTo(centerX, centerY);
        } else {
            frame.ProjectGreatCircle(bearing, firstRingMiles, x, y);
            dc.MoveTo(x, y);
        }
        frame.ProjectGreatCircle(bearing, frame.m_dRadiusMiles, x, y);
        dc.LineTo(x, y);
    }
    for (int ring = 1; ring <= rings.count; ++ring) {
        const int r = RingRadius(frame, rings.DistanceKm(ring));
        // With equal start and end points GDI's Arc draws the complete ellipse, here a full
        // circle.
        dc.Arc(centerX - r, centerY - r, centerX + r, centerY + r, 0, 0, 0, 0);
    }

    // Applies to the ring and bearing labels only, as the caption below goes back to black. On the
    // screen the text colour is left as it was found.
    if (tools.printing && tools.colour() && request.redLettering) dc.SetTextColor(kDarkRed);
    dc.SelectObject(tools.smallFont);
    const int halfSmallLine = SelectedLineHeight(dc) / 2;
    dc.SetTextAlign(TA_CENTER);
    for (int ring = 1; ring <= rings.count; ++ring) {
        const int r = RingRadius(frame, rings.DistanceKm(ring));
        // Centred on the ring's lowest point, straight below home.
        DrawLabel(dc, frame.m_nCenterX, centerY + r - halfSmallLine,
                  RingLabel(rings.Distance(ring), rings.unit));
    }

    dc.SelectObject(tools.normalFont);
    for (int bearing = 0; bearing < 360; bearing += kBearingStepDeg) {
        const std::string text = Format("%.0f", bearing);
        frame.ProjectGreatCircle(bearing, frame.m_dRadiusMiles + frame.m_dLabelMargin, x, y);
        // The width is estimated from the number of characters, not measured: 350 at a label unit
        // of 10 counts as 30 wide, so half is 15. A label centred at x 5 is then moved to 15, and
        // one at the right edge is held back likewise.
        const int halfWidth = static_cast<int>(text.size()) * tools.labelUnit / 2;
        if (x - halfWidth < 0) x = halfWidth;
        if (x + halfWidth > frame.m_nDeviceWidth) x = frame.m_nDeviceWidth - halfWidth;
        DrawLabel(dc, x, y - tools.normalLineHeight / 2, text);
    }

    dc.SetTextColor(kBlack);
    if (tools.printing) {
        x = frame.m_nCenterX;
        // Twice the centre is the bottom of the map's square. With an offset of 100, a centre of
        // 1000 and a gap of 4 lines of 50, the caption starts at 2300.
        y = frame.m_nPrintOffset + 2 * frame.m_nCenterY +
            tools.captionGapLines * tools.normalLineHeight;
        dc.SetTextAlign(TA_CENTER);
    } else {
        x = 0;
        y = 0;
        dc.SetTextAlign(TA_LEFT);
    }
    dc.SelectObject(tools.largeFont);
    // Measured with the large font selected; it is the step between all the caption's lines.
    const int largeLine = SelectedLineHeight(dc);
    DrawLabel(dc, x, y, std::string(caption.location));
    y += largeLine;
    DrawLabel(dc, x, y, std::string("Latitude: ").append(caption.latitude));
    y += largeLine;
    DrawLabel(dc, x, y, std::string("Longitude: ").append(caption.longitude));
    for (std::string_view line : AddedLines(caption)) {
        y += largeLine;
        DrawLabel(dc, x, y, std::string(line));
    }
}

// The height of the caption block below a printed great-circle map, from the
// bottom of the map's square to the end of its last line, at most: the large
// font's lines are bounded from the normal line height, as the pass measures
// only that one before it draws.
int CaptionHeightBound(const PassTools& tools, int gapLines, int lineCount) {
    // The large font is 1.2 times the normal one; rounding each of its
    // ascent, descent and size adds at most a few device units more.
    const int largeLineBound = tools.normalLineHeight * 5 / 4 + 2;
    // With a normal line of 40 a large one is bounded by 52, so a gap of 4 and three lines give
    // 160 + 156 = 316.
    return gapLines * tools.normalLineHeight + lineCount * largeLineBound;
}

}  // namespace

int CaptionLineCount(const MapRequest& request, const Caption& caption) {
    // The location's three lines count only when the request asks for degrees; the added ones
    // count whenever they have text.
    return (request.degrees ? kCaptionLines : 0) + static_cast<int>(AddedLines(caption).size());
}

void FitPrintedMap(MapFrame& frame, const MapRequest& request, const Caption& caption,
                   PassTools& tools) {
    const int lineCount = CaptionLineCount(request, caption);
    if (lineCount == 0) {
        // Without a caption no height is set aside, and the gap in the tools stays as it was.
        frame.FitPrintedPage(request, 0);
        return;
    }
    tools.captionGapLines = kCaptionGapLines;
    // The wide gap is tried first. If the page cannot hold it, the narrow one saves three normal
    // lines, and the map is then fitted to whichever was chosen.
    if (!frame.PageHoldsLayout(request, CaptionHeightBound(tools, kCaptionGapLines, lineCount)))
        tools.captionGapLines = kFittedCaptionGapLines;
    frame.FitPrintedPage(request, CaptionHeightBound(tools, tools.captionGapLines, lineCount));
}

void DrawAddedCaptionAlone(CDC& dc, const MapRequest& request, const Caption& caption,
                           const MapFrame& frame, const PassTools& tools) {
    dc.SetTextColor(kBlack);
    // A printed great-circle map has its caption centred below it, at the same spot where the full
    // caption would begin. On the screen, and on the plate even when printed, the lines start at
    // the top left corner.
    const bool underMap = tools.printing && request.mapType == MapType::GreatCircle;
    dc.SetTextAlign(underMap ? TA_CENTER : TA_LEFT);
    dc.SelectObject(tools.largeFont);
    const int x = underMap ? frame.m_nCenterX : 0;
    int y = underMap ? frame.m_nPrintOffset + 2 * frame.m_nCenterY +
                           tools.captionGapLines * tools.normalLineHeight
                     : 0;
    const std::vector<std::string_view> lines = AddedLines(caption);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line keeps its place of old: its device calls stay as they were.
        if (i > 0) y += SelectedLineHeight(dc);
        DrawLabel(dc, x, y, std::string(lines[i]));
    }
}

void DrawOverlays(CDC& dc, const MapRequest& request, const Caption& caption, const MapFrame& frame,
                  const PassTools& tools) {
    // The plate gets no caption from here, only its graticule; any other map type is drawn as a
    // great-circle map.
    if (request.mapType == MapType::Plate) {
        DrawPlateGraticule(dc, frame, tools);
    } else {
        DrawGreatCircleOverlay(dc, request, caption, frame, tools);
    }
}
