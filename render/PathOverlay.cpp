#include "render/PathOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/SegmentClip.h"
#include "geo/HomePath.h"
#include "render/MapPass.h"
#include "render/PassTools.h"
#include "render/PointMapper.h"
#include "text/PathText.h"

using win::COLORREF;
using win::HGDIOBJ;
using win::RGB;
using win::SYSTEM_FONT;
using win::TA_CENTER;

namespace {

// Geodesic points this far apart are joined by straight lines.
constexpr double kPathStepKm = 100;
constexpr COLORREF kPathColour = RGB(255, 0, 255);
constexpr int kPathPenWidth = 2;
// Dashes, gaps and the target's ring scale with the drawing area.
constexpr int kDashesPerShortSide = 80;
constexpr int kMarksPerShortSide = 100;
constexpr int kSmallestDash = 4;
constexpr int kSmallestMark = 3;

struct DevicePoint {
    int x = 0;
    int y = 0;
};

// Places path points on the pass's map and tells where a path leaves one
// side of the map for another: at the date line of the plate, or at the rim
// of the great-circle map, all of which is home's antipode.
class PathPlacer {
public:
    PathPlacer(const MapRequest& request, const MapFrame& frame)
        : m_mapper(request, frame),
          m_frame(frame),
          m_plate(request.mapType == MapType::Plate),
          m_rimUnits(180 * kStatuteMilesPerDegree / frame.m_dRadiusMiles *
                     std::abs(frame.m_nPlotRadius)) {}

    DevicePoint Place(LatLon point) const {
        DevicePoint device;
        m_mapper.Map(point.lonDeg, point.latDeg, device.x, device.y);
        return device;
    }

    bool Joins(LatLon from, DevicePoint fromDevice, LatLon to, DevicePoint toDevice) const {
        if (m_plate) return std::fabs(to.lonDeg - from.lonDeg) <= 180;
        const double dx = static_cast<double>(toDevice.x) - fromDevice.x;
        const double dy = static_cast<double>(toDevice.y) - fromDevice.y;
        return std::hypot(dx, dy) <= m_rimUnits;
    }

    // Within the map's square on the great-circle map, its rectangle on the
    // plate.
    bool OnTheMap(DevicePoint point) const {
        const int top = m_plate ? 0 : m_frame.m_nPrintOffset;
        return point.x >= 0 && point.x <= 2 * m_frame.m_nCenterX && point.y >= top &&
               point.y <= top + 2 * m_frame.m_nCenterY;
    }

private:
    PointMapper m_mapper;
    const MapFrame& m_frame;
    bool m_plate;
    double m_rimUnits;  // device distance from the centre to the antipode
};

// Draws segments solid or as dashes of `dash` device units with gaps as
// long, the pattern running on from one segment to the next. Dashes are
// drawn only on the device and a dash beyond it: a long path on a small map
// runs far outside it.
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

// Points every kPathStepKm from home, from 0 to `endKm` (negative: the long
// way), each joined to the one before where the map allows.
template <typename DrawSegment>
void WalkPath(const GeodesicFromHome& line, const PathPlacer& placer, double endKm,
              DrawSegment draw) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(endKm) / kPathStepKm)));
    LatLon previous = line.PointAtKm(0);
    DevicePoint previousDevice = placer.Place(previous);
    for (int i = 1; i <= steps; ++i) {
        const LatLon point = line.PointAtKm(endKm * i / steps);
        const DevicePoint device = placer.Place(point);
        if (placer.Joins(previous, previousDevice, point, device)) draw(previousDevice, device);
        previous = point;
        previousDevice = device;
    }
}

// Centred above the target's ring.
void DrawLabel(CDC& dc, DevicePoint target, int mark, const std::string& text) {
    const int lineHeight = SelectedLineHeight(dc);
    dc.TextOut(target.x, target.y - mark - lineHeight, text.data(), static_cast<int>(text.size()));
}

}  // namespace

void DrawPaths(CDC& dc, const MapRequest& request, const MapFrame& frame,
               const std::vector<LatLon>& targets) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    if (targets.empty() || !IsOnEarth(home)) return;
    const bool printing = dc.IsPrinting();
    PassTools tools;
    tools.colourCount = ColourCount(dc);
    const COLORREF colour = tools.colour() ? kPathColour : kBlack;
    const HGDIOBJ pen = dc.CreatePen(kPathPenWidth, colour);
    const HGDIOBJ font = dc.CreatePointFont(SmallFontSize(frame.m_nShortSide, printing), "Arial");
    const HGDIOBJ previousPen = dc.SelectObject(pen);
    dc.SelectObject(font);
    dc.SetTextColor(colour);
    dc.SetTextAlign(TA_CENTER);

    const int dash = std::max(kSmallestDash, frame.m_nShortSide / kDashesPerShortSide);
    const int mark = std::max(kSmallestMark, frame.m_nShortSide / kMarksPerShortSide);
    const PathPlacer placer(request, frame);
    for (const LatLon& target : targets) {
        if (!IsOnEarth(target)) continue;
        const GeodesicFromHome line(home, target);
        PathPen pathPen(dc, frame, dash);
        WalkPath(line, placer, -line.Path().longKm,
                 [&](DevicePoint a, DevicePoint b) { pathPen.Dashed(a, b); });
        WalkPath(line, placer, line.Path().shortKm,
                 [&](DevicePoint a, DevicePoint b) { pathPen.Solid(a, b); });
        const DevicePoint end = placer.Place(target);
        if (!placer.OnTheMap(end)) continue;
        dc.Arc(end.x - mark, end.y - mark, end.x + mark, end.y + mark, 0, 0, 0, 0);
        DrawLabel(dc, end, mark, PathLabel(line.Path()));
    }

    dc.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(previousPen);
    dc.DeleteObject(pen);
    dc.DeleteObject(font);
}

int DrawMapWithPaths(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                     const std::string& vectorPath, const std::vector<LatLon>& targets) {
    const int result = DrawMap(dc, request, caption, frame, vectorPath);
    if (result == 0) DrawPaths(dc, request, frame, targets);
    return result;
}
