#include "render/PathOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/SegmentClip.h"
#include "geo/GreatCircle.h"
#include "geo/HomePath.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "render/PassTools.h"
#include "render/PathLabelPlacer.h"
#include "render/PlatePath.h"
#include "text/PathText.h"

using win::COLORREF;
using win::HGDIOBJ;
using win::RGB;
using win::SYSTEM_FONT;
using win::TA_CENTER;

namespace {

constexpr COLORREF kPathColour = RGB(255, 0, 255);
// The window's pen, and the points that reads as on paper: a printed path
// is at least as wide, and its label at least as tall, as on the screen.
constexpr int kScreenPenWidth = 2;
constexpr int kSmallestLabelPoints = 9;
constexpr int kPointsPerInch = 72;
// A printed page's device units per inch, from its shorter side: A4's
// short side, the narrowest of the usual papers (Letter is a little wider,
// and so gets a little more than its resolution).
constexpr double kNarrowPaperInches = 8.27;
// Dashes, gaps and the target's ring scale with the drawing area.
constexpr int kDashesPerShortSide = 80;
constexpr int kMarksPerShortSide = 100;
constexpr int kSmallestDash = 4;
constexpr int kSmallestMark = 3;
// The map's sphere puts home's antipode this far out: the rim of the world.
constexpr double kAntipodeMiles = 180 * kStatuteMilesPerDegree;

// Device units per inch: the screen's, or a printed page's.
double DotsPerInch(const MapFrame& frame, bool printing) {
    return printing ? frame.m_nShortSide / kNarrowPaperInches : kScreenLogPixelsY;
}

// Pen width, mark and dash sizes and label font of the paths of one pass.
struct PathLook {
    int penWidth = kScreenPenWidth;
    int fontSize = 0;  // tenths of a point, negative as the pass asks
    int dash = kSmallestDash;
    int mark = kSmallestMark;

    PathLook(const MapFrame& frame, bool printing) {
        const double dotsPerInch = DotsPerInch(frame, printing);
        penWidth = std::max(
            kScreenPenWidth,
            static_cast<int>(std::ceil(kScreenPenWidth * dotsPerInch / kScreenLogPixelsY)));
        // A font of `size` tenths is size x kScreenLogPixelsY / 720 device
        // units high on every device.
        const int smallest = static_cast<int>(
            std::ceil(kSmallestLabelPoints * 10 * dotsPerInch / kScreenLogPixelsY));
        fontSize = -std::max(-NormalFontSize(frame.m_nShortSide, printing), smallest);
        dash = std::max({kSmallestDash, frame.m_nShortSide / kDashesPerShortSide, 2 * penWidth});
        mark = std::max({kSmallestMark, frame.m_nShortSide / kMarksPerShortSide, 2 * penWidth});
    }
};

// Draws segments solid or as dashes of `dash` device units with gaps as
// long, the pattern running on from one segment to the next. Dashes are
// drawn only on the device and a dash beyond it: a long path on a small
// plate runs far outside it.
class PathPen {
public:
    PathPen(CDC& dc, const MapFrame& frame, int dash)
        : m_dc(dc),
          m_box{-static_cast<double>(dash), -static_cast<double>(dash),
                static_cast<double>(frame.m_nDeviceWidth) + dash,
                static_cast<double>(frame.m_nDeviceHeight) + dash},
          m_dash(dash) {}

    void Solid(DevicePoint from, DevicePoint to) { Line(from, to); }

    void Dashed(DevicePoint from, DevicePoint to) {
        const double x0 = from.x;
        const double y0 = from.y;
        const double dx = to.x - x0;
        const double dy = to.y - y0;
        const double length = std::hypot(dx, dy);
        double t0;
        double t1;
        if (!ClipSegmentRange(m_box, x0, y0, dx, dy, t0, t1)) {
            Advance(length);
            return;
        }
        Advance(t0 * length);
        for (double done = t0 * length; done < t1 * length;) {
            const bool drawn = m_phase < m_dash;
            const double piece =
                std::min((drawn ? m_dash : 2.0 * m_dash) - m_phase, t1 * length - done);
            if (drawn) {
                Line({Round(x0 + dx * done / length), Round(y0 + dy * done / length)},
                     {Round(x0 + dx * (done + piece) / length),
                      Round(y0 + dy * (done + piece) / length)});
            }
            done += piece;
            Advance(piece);
        }
        Advance((1 - t1) * length);
    }

private:
    static int Round(double value) { return static_cast<int>(std::lround(value)); }

    // A line that goes on from where the last one ended needs no move.
    void Line(DevicePoint from, DevicePoint to) {
        if (!m_drawn || m_end.x != from.x || m_end.y != from.y) m_dc.MoveTo(from.x, from.y);
        m_dc.LineTo(to.x, to.y);
        m_end = to;
        m_drawn = true;
    }

    void Advance(double units) { m_phase = std::fmod(m_phase + units, 2.0 * m_dash); }

    CDC& m_dc;
    ClipBox m_box;
    int m_dash;
    double m_phase = 0;
    DevicePoint m_end;
    bool m_drawn = false;
};

// On the great-circle map every great circle through home is a straight
// line through the centre, so a path is drawn along its bearings: the
// short path out to the target, the long path out the other way to the
// ring and, where the ring reaches the antipode, in again from the far
// side along the short path's bearing to the target. Neither runs past the
// ring. Returns where the target is marked: on it, or on the rim at its
// bearing when it lies beyond.
DevicePoint DrawSpokes(const MapFrame& frame, const HomePath& path, PathPen& pen) {
    const double rimMiles = frame.m_dRadiusMiles;
    const double shortMiles = path.shortMiles();
    const DevicePoint home = GreatCirclePoint(frame, 0, 0);
    pen.Dashed(home,
               GreatCirclePoint(frame, path.longBearingDeg, std::min(rimMiles, kAntipodeMiles)));
    if (rimMiles >= kAntipodeMiles && shortMiles < kAntipodeMiles) {
        pen.Dashed(GreatCirclePoint(frame, path.shortBearingDeg, kAntipodeMiles),
                   GreatCirclePoint(frame, path.shortBearingDeg, shortMiles));
    }
    const DevicePoint end =
        GreatCirclePoint(frame, path.shortBearingDeg, std::min(shortMiles, rimMiles));
    pen.Solid(home, end);
    return end;
}

// Estimated width of a label: its characters (not its bytes) at half the
// type's height, the width of a figure, or at the font's average width
// where that is more, with half a character spare at either end.
int LabelWidth(const std::string& text, int lineHeight, int aveCharWidth) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    });
    return static_cast<int>(characters + 1) * std::max(aveCharWidth, lineHeight / 2);
}

}  // namespace

void DrawPaths(CDC& dc, const MapRequest& request, const MapFrame& frame,
               const std::vector<LatLon>& targets) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (targets.empty() || !IsOnEarth(home)) return;
    const PathLook look(frame, dc.IsPrinting());
    const COLORREF colour = ColourCount(dc) > 2 ? kPathColour : kBlack;
    const HGDIOBJ pen = dc.CreatePen(look.penWidth, colour);
    const HGDIOBJ font = dc.CreatePointFont(look.fontSize, "Arial");
    const HGDIOBJ previousPen = dc.SelectObject(pen);
    dc.SelectObject(font);
    dc.SetTextColor(colour);
    dc.SetTextAlign(TA_CENTER);
    win::TEXTMETRIC metrics;
    const bool measured = dc.GetTextMetrics(metrics) == 1;
    const int lineHeight =
        measured ? metrics.tmHeight + metrics.tmExternalLeading : kFallbackLineHeight;
    const int aveCharWidth = measured ? metrics.tmAveCharWidth : 0;

    const bool plate = request.mapType == MapType::Plate;
    const PlatePlacer platePlacer(request, frame);
    PathLabelPlacer labels(frame, !plate);
    for (const LatLon& target : targets) {
        if (!IsOnEarth(target)) continue;
        const GeodesicFromHome line(home, target);
        const HomePath& path = line.Path();
        PathPen pathPen(dc, frame, look.dash);
        DevicePoint end;
        if (ShownAtHome(path)) {
            // No way to go: the mark sits on home, with no line out of it.
            end = plate ? platePlacer.Place(home) : GreatCirclePoint(frame, 0, 0);
        } else if (plate) {
            WalkPlatePath(line, platePlacer, -path.longKm,
                          [&](DevicePoint a, DevicePoint b) { pathPen.Dashed(a, b); });
            WalkPlatePath(line, platePlacer, path.shortKm,
                          [&](DevicePoint a, DevicePoint b) { pathPen.Solid(a, b); });
            end = platePlacer.Place(target);
            if (!platePlacer.OnTheMap(end)) continue;
        } else {
            end = DrawSpokes(frame, path, pathPen);
        }
        dc.Arc(end.x - look.mark, end.y - look.mark, end.x + look.mark, end.y + look.mark, 0, 0, 0,
               0);
        const std::string text = PathLabel(path, {request.declinationDeg, request.distanceUnit});
        const LabelBox box = labels.Place(end, look.mark + look.penWidth,
                                          LabelWidth(text, lineHeight, aveCharWidth), lineHeight);
        dc.TextOut((box.left + box.right) / 2, box.top, text.data(), static_cast<int>(text.size()));
    }

    dc.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(previousPen);
    dc.DeleteObject(pen);
    dc.DeleteObject(font);
}

std::optional<DevicePoint> PathTargetMark(const MapFrame& frame, MapType mapType, LatLon target) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (!IsOnEarth(home) || !IsOnEarth(target)) return std::nullopt;
    const HomePath path = PathFromHome(home, target);
    MapRequest request;
    request.mapType = mapType;
    if (mapType == MapType::Plate)
        return PlatePlacer(request, frame).Place(ShownAtHome(path) ? home : target);
    if (ShownAtHome(path)) return GreatCirclePoint(frame, 0, 0);
    return GreatCirclePoint(frame, path.shortBearingDeg,
                            std::min(path.shortMiles(), frame.m_dRadiusMiles));
}

int DrawMapWithPaths(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                     const std::string& vectorPath, const std::vector<LatLon>& targets) {
    const int result = DrawMap(dc, request, caption, frame, vectorPath);
    if (result == 0) DrawPaths(dc, request, frame, targets);
    return result;
}
