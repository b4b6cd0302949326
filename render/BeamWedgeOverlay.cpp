/*
 * Draws the antenna's heading and the commanded bearing onto a device context, and fills in the
 * request fields that ask for them. The drawing entry point first decides what can be drawn, then
 * sets the clip and pens; the helpers below draw with whatever pen is selected, so they rely on
 * that order. On the great-circle map they project bearing and distance straight to device points,
 * while on the plate they walk a geodesic and draw the segments it yields. Both maps take the edge
 * bearings from the same function.
 */
#include "render/BeamWedgeOverlay.h"

#include <algorithm>
#include <cmath>

#include "geo/BearingGeodesic.h"
#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/GreyLineOverlay.h"
#include "render/PassTools.h"
#include "render/PlatePath.h"

namespace {

const win::COLORREF kBeamColour = win::RGB(255, 140, 0);
const win::COLORREF kBeamEdgeColour = win::RGB(200, 90, 0);
const win::COLORREF kCommandColour = win::RGB(0, 128, 0);
// Light enough that the coasts and the grey line read through it.
constexpr int kBeamAlpha = 70;
// The rim is followed a degree at a time.
constexpr double kRimStepDeg = 1;
// About half the earth along a geodesic (a meridian's half is 20004 km):
// the plate's lines run this far, to the antipode's region.
constexpr double kHalfCircuitKm = 20000;
// The long path's tick: this fraction of the short side, inward from the rim.
constexpr int kTickPerShortSide = 40;
constexpr int kSmallestTick = 4;
// Without a fill the plate's lines are all there is of the beam: as wide as
// the window's paths.
constexpr int kPlateLineWidth = 2;

// Draws a polyline as a run of segments, moving only where a segment does
// not go on from the last one's end.
class LinePen {
public:
    explicit LinePen(CDC& dc) : m_dc(dc) {}

    // `m_drawn` forces a move before the first segment, whatever `m_end` holds by then.
    void Segment(DevicePoint from, DevicePoint to) {
        if (!m_drawn || m_end.x != from.x || m_end.y != from.y) m_dc.MoveTo(from.x, from.y);
        m_dc.LineTo(to.x, to.y);
        m_end = to;
        m_drawn = true;
    }

private:
    CDC& m_dc;
    DevicePoint m_end;
    bool m_drawn = false;
};

// Home, then the rim from the left edge round to the right one.
std::vector<win::POINT> WedgeArea(const MapFrame& frame, const BeamEdges& edges) {
    const double rimMiles = frame.m_dRadiusMiles;
    const DevicePoint home = GreatCirclePoint(frame, 0, 0);
    std::vector<win::POINT> area{{home.x, home.y}};
    const double spanDeg = edges.rightDeg - edges.leftDeg;
    // At least one step, so that a very narrow beam still has both edges and the division below is
    // sound. A width of 60 gives 60 steps, 61 rim points and, with home, 62 corners.
    const int steps = std::max(1, static_cast<int>(std::ceil(spanDeg / kRimStepDeg)));
    for (int i = 0; i <= steps; ++i) {
        const DevicePoint rim =
            GreatCirclePoint(frame, edges.leftDeg + spanDeg * i / steps, rimMiles);
        area.push_back({rim.x, rim.y});
    }
    return area;
}

// The outline is not closed by hand: PolyPolygon joins the last rim point to home. The old brush
// goes back before the new one is deleted, as a selected object must not be.
void FillWedge(CDC& dc, const MapFrame& frame, const BeamEdges& edges) {
    const std::vector<win::POINT> area = WedgeArea(frame, edges);
    const win::HGDIOBJ brush = dc.CreateAlphaBrush(kBeamColour, kBeamAlpha);
    const win::HGDIOBJ previousBrush = dc.SelectObject(brush);
    const int count = static_cast<int>(area.size());
    dc.PolyPolygon(area.data(), &count, 1);
    dc.SelectObject(previousBrush);
    dc.DeleteObject(brush);
}

void Spoke(CDC& dc, const MapFrame& frame, double bearingDeg, double fromMiles, double toMiles) {
    LinePen(dc).Segment(GreatCirclePoint(frame, bearingDeg, fromMiles),
                        GreatCirclePoint(frame, bearingDeg, toMiles));
}

// The tick is sized in device units but drawn by distance, so it is turned into a share of the
// radius: short side 800 and plot radius 400 give a tick of 20, from 0.95 of the rim's miles out
// to the rim.
void LongPathTick(CDC& dc, const MapFrame& frame, double headingDeg) {
    const int plotRadius = std::abs(frame.m_nPlotRadius);
    // Keeps the division below from dividing by zero.
    if (plotRadius == 0) return;
    const int tick = std::max(kSmallestTick, frame.m_nShortSide / kTickPerShortSide);
    const double rimMiles = frame.m_dRadiusMiles;
    // Where the tick is longer than the plot radius the share stops at 0 and the tick starts at
    // home, not beyond it.
    const double insideMiles = rimMiles * std::max(0.0, 1.0 - double(tick) / plotRadius);
    Spoke(dc, frame, headingDeg + 180, insideMiles, rimMiles);
}

void PlateGeodesic(CDC& dc, const MapRequest& request, const MapFrame& frame, double bearingDeg) {
    const PlatePlacer placer(request, frame);
    // A new pen for each geodesic, so each one begins with a move and is not joined to the line
    // before.
    LinePen pen(dc);
    WalkPlatePath(BearingGeodesic({frame.m_dHomeLat, frame.m_dHomeLon}, bearingDeg), placer,
                  kHalfCircuitKm, [&pen](DevicePoint a, DevicePoint b) { pen.Segment(a, b); });
}

void DrawHeading(CDC& dc, const MapRequest& request, const MapFrame& frame, bool colour) {
    const BeamEdges edges = BeamEdgesOf(request);
    if (request.mapType == MapType::Plate) {
        PlateGeodesic(dc, request, frame, edges.leftDeg);
        PlateGeodesic(dc, request, frame, edges.rightDeg);
        PlateGeodesic(dc, request, frame, request.beamAzimuthDeg);
        return;
    }
    // The fill goes first, so that the edges and the tick lie on top of it.
    if (colour) FillWedge(dc, frame, edges);
    Spoke(dc, frame, edges.leftDeg, 0, frame.m_dRadiusMiles);
    Spoke(dc, frame, edges.rightDeg, 0, frame.m_dRadiusMiles);
    LongPathTick(dc, frame, request.beamAzimuthDeg);
}

void DrawCommanded(CDC& dc, const MapRequest& request, const MapFrame& frame) {
    if (request.mapType == MapType::Plate) {
        PlateGeodesic(dc, request, frame, request.commandedAzimuthDeg);
        return;
    }
    Spoke(dc, frame, request.commandedAzimuthDeg, 0, frame.m_dRadiusMiles);
}

// Must hold before the edges are worked out: clamping lets a NaN width through, and the rim's step
// count would then be cast from NaN to int, which is undefined.
bool HeadingDrawable(const MapRequest& request) {
    return request.beam && std::isfinite(request.beamAzimuthDeg) &&
           std::isfinite(request.beamWidthDeg);
}

bool CommandDrawable(const MapRequest& request) {
    return request.beamCommanded && std::isfinite(request.commandedAzimuthDeg);
}

}  // namespace

// The edges are not wrapped to a full turn, so the right one is always the larger and the rim runs
// clockwise: heading 350 and width 60 give 320 and 380. A zero or negative width becomes a sliver.
BeamEdges BeamEdgesOf(const MapRequest& request) {
    const double halfDeg = std::clamp(request.beamWidthDeg, 1e-6, 360.0) / 2;
    return {request.beamAzimuthDeg - halfDeg, request.beamAzimuthDeg + halfDeg};
}

void DrawBeamWedge(CDC& dc, const MapRequest& request, const MapFrame& frame,
                   const PassTools& tools) {
    const bool heading = HeadingDrawable(request);
    const bool commanded = CommandDrawable(request);
    // Returns before the device is asked or changed in any way.
    if (!(heading || commanded) || !IsOnEarth({frame.m_dHomeLat, frame.m_dHomeLon})) return;
    const bool colour = tools.colour();
    dc.SelectClip(MapClipShape(request), MapClipBox(request, frame));
    const int edgeWidth = request.mapType == MapType::Plate ? kPlateLineWidth : 0;
    const win::HGDIOBJ edgePen = dc.CreatePen(edgeWidth, colour ? kBeamEdgeColour : kBlack);
    const win::HGDIOBJ commandPen = dc.CreateDottedPen(0, colour ? kCommandColour : kBlack);
    const win::HGDIOBJ previousPen = dc.SelectObject(edgePen);
    // The heading comes before the command, so the dotted line stays visible over the fill.
    if (heading) DrawHeading(dc, request, frame, colour);
    dc.SelectObject(commandPen);
    if (commanded) DrawCommanded(dc, request, frame);
    // Both pens must be out of the context before they are deleted below.
    dc.SelectObject(previousPen);
    dc.SelectClip(ClipShape::None, CRect{});
    dc.DeleteObject(edgePen);
    dc.DeleteObject(commandPen);
}

// Sets all five beam fields, so nothing of an earlier beam remains. Without a commanded bearing
// the azimuth becomes 0, which is not drawn as north because the flag beside it is false.
void AddBeam(const AntennaBeam& beam, MapRequest& request) {
    request.beam = true;
    request.beamAzimuthDeg = beam.headingDeg;
    request.beamWidthDeg = beam.widthDeg;
    request.beamCommanded = beam.commandedDeg.has_value();
    request.commandedAzimuthDeg = beam.commandedDeg.value_or(0);
}
