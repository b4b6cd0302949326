#include "render/GreyLineOverlay.h"

#include <algorithm>
#include <cmath>

#include "device/SegmentClip.h"
#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "geo/MapRequest.h"
#include "geo/SunPosition.h"
#include "render/PassTools.h"

const std::array<double, 4> kGreyLineElevationsDeg = {
    kSunriseElevationDeg, kCivilTwilightDeg, kNauticalTwilightDeg, kAstronomicalTwilightDeg};

namespace {

constexpr double kAntipodeMiles = 180 * kStatuteMilesPerDegree;
constexpr double kFirstStepDeg = 2;  // along the cap's circle
constexpr double kMaxTurnDeg = 1;    // of an edge piece's image on the map, about the centre
// Off the great-circle map nothing of the edge is drawn, and a shade's ring
// only has to keep off the map: its chords there turn by at most this much,
// so that they stay further from the centre than the map's rim, cos(5 deg)
// of the way, when their ends are a degree beyond it or more (the map's
// radius is at most 180 degrees).
constexpr double kMaxTurnOutsideDeg = 10;
constexpr double kMaxPlateStepDeg = 1;  // of latitude or longitude on the plate
// The shortest piece: 2 / 2^24 degrees along the circle. One that still
// turns too far passes through a pole of the projection (home, or its
// antipode), where no number of points would do.
constexpr double kShortestStepDeg = kFirstStepDeg / (1 << 24);
constexpr double kRimStepDeg = 1;
// The box that shades (and the plate's edges) are cut to reaches this far
// beyond the map on every side, in plot radii (or half plate widths): far
// enough that the device's clip, not the cut, makes the map's edge.
constexpr double kBoxMargin = 0.25;

const win::COLORREF kNightColour = win::RGB(0, 0, 64);
// The shade between one band's edge and the next, darker one's, from
// sunset to night: night's colour at the alpha of one, two, three and four
// layers of 40/255.
constexpr std::array<int, 4> kBandAlphas = {40, 74, 102, 126};
const win::COLORREF kEdgeColour = win::RGB(0, 0, 128);
const win::COLORREF kSunColour = win::RGB(255, 128, 0);

struct PlanePoint {
    double x;
    double y;
};
using PlaneRing = std::vector<PlanePoint>;

// A point along the cap's circle, with what the map makes of it: its
// bearing and distance from home on the great-circle map.
struct EdgeSample {
    double thetaDeg;
    LatLon position;
    double bearingDeg = 0;
    double miles = 0;
};

// Samples the circle of `radiusMiles` round `centre` from 0 to 360 degrees
// (the first point repeated at the end). `measure` completes a sample;
// every piece whose ends `tooFar` says are too far apart is split.
template <typename Measure, typename TooFar>
std::vector<EdgeSample> SampleCircle(LatLon centre, double radiusMiles, Measure measure,
                                     TooFar tooFar) {
    const auto at = [&](double theta) {
        EdgeSample sample{theta, DestinationOnSphere(centre, theta, radiusMiles)};
        measure(sample);
        return sample;
    };
    std::vector<EdgeSample> samples{at(0)};
    const int steps = static_cast<int>(360 / kFirstStepDeg);
    for (int step = 1; step <= steps; ++step) {
        // Depth-first: the ends of the pieces left to do, the nearest last.
        std::vector<EdgeSample> pending{at(step * kFirstStepDeg)};
        while (!pending.empty()) {
            const EdgeSample next = pending.back();
            const EdgeSample& last = samples.back();
            if (next.thetaDeg - last.thetaDeg > kShortestStepDeg && tooFar(last, next)) {
                pending.push_back(at((last.thetaDeg + next.thetaDeg) / 2));
                continue;
            }
            samples.push_back(next);
            pending.pop_back();
        }
    }
    return samples;
}

double WrappedDifferenceDeg(double from, double to) { return std::remainder(to - from, 360.0); }

// Angular distance between two positions on the sphere, in degrees.
double ArcDeg(LatLon a, LatLon b) {
    double bearing;
    double miles;
    GreatCircle(a.latDeg, a.lonDeg, b.latDeg, b.lonDeg, bearing, miles);
    return miles / kStatuteMilesPerDegree;
}

// Sutherland-Hodgman against one edge of an axis-aligned box. A ring cut
// this way may run along the box's edge twice over; under the even-odd rule
// that area is empty, so the shade inside the box is the ring's.
PlaneRing CutRing(const PlaneRing& ring, bool alongX, double limit, bool keepBelow) {
    PlaneRing out;
    const auto inside = [&](const PlanePoint& p) {
        const double v = alongX ? p.x : p.y;
        return keepBelow ? v <= limit : v >= limit;
    };
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PlanePoint& a = ring[i];
        const PlanePoint& b = ring[(i + 1) % ring.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            const double av = alongX ? a.x : a.y;
            const double bv = alongX ? b.x : b.y;
            const double t = (limit - av) / (bv - av);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

PlaneRing CutRingToBox(PlaneRing ring, const ClipBox& box) {
    ring = CutRing(ring, true, box.left, false);
    ring = CutRing(ring, true, box.right, true);
    ring = CutRing(ring, false, box.top, false);
    return CutRing(ring, false, box.bottom, true);
}

// A disc in the plane.
struct Disc {
    PlanePoint centre;
    double radius;
};

// How plane points become device points: the great-circle map's plane is
// offsets from the map's centre, truncated as ProjectGreatCircle truncates
// them; the plate's plane is device units. Shades are cut to the box, a
// little larger than the map: the device's clip makes the map's edge.
// Edges on the great-circle map are cut to its disc instead, so that they
// need no clip of that shape, which slows every pixel drawn under it.
struct Plane {
    bool offsets;
    int originX;
    int originY;
    ClipBox box;
    Disc edgeDisc{{}, 0};  // on the great-circle map

    win::POINT ToDevice(const PlanePoint& p) const {
        if (!offsets) return {TruncateToInt(p.x), TruncateToInt(p.y)};
        return {TruncateToInt(p.x) + originX, TruncateToInt(p.y) + originY};
    }
};

Plane GreatCirclePlane(const MapFrame& frame) {
    const double r = std::abs(static_cast<double>(frame.m_nPlotRadius));
    const double reach = r * (1 + kBoxMargin) + 2;
    // The device's ellipse for the map's clip box spans pixels -r to r about
    // the centre, its middle half a unit right of and below the origin; a
    // line cut half a unit inside it keeps its last pixel in the ellipse.
    return {true,
            frame.m_nCenterX,
            frame.m_nCenterY + frame.m_nPrintOffset,
            {-reach, -reach, reach, reach},
            {{0.5, 0.5}, r}};
}

Plane PlatePlane(const MapFrame& frame) {
    const double cx = frame.m_nCenterX;
    const double cy = frame.m_nCenterY;
    const double worldLeft = cx - cx * (180 / frame.m_dHalfSpan);
    const double worldRight = cx + cx * (180 / frame.m_dHalfSpan);
    const double worldTop = cy - cy * (90 / (frame.m_dHalfSpan / 2));
    const double worldBottom = cy + cy * (90 / (frame.m_dHalfSpan / 2));
    // The world's rectangle, but never far beyond the plate's own.
    const double marginX = std::abs(cx) * 2 * kBoxMargin + 2;
    const double marginY = std::abs(cy) * 2 * kBoxMargin + 2;
    return {false,
            0,
            0,
            {std::max(worldLeft, -marginX), std::max(worldTop, -marginY),
             std::min(worldRight, 2 * cx + marginX), std::min(worldBottom, 2 * cy + marginY)}};
}

// The plane point of a bearing and distance from home, as ProjectGreatCircle
// places it before truncation.
PlanePoint GreatCirclePlanePoint(const MapFrame& frame, double bearingDeg, double miles) {
    const double angle = (bearingDeg + 90) * kPi / 180;
    const double scale = -(miles / frame.m_dRadiusMiles) * frame.m_nPlotRadius;
    return {scale * std::cos(angle), scale * std::sin(angle)};
}

PlanePoint PlatePlanePoint(const MapFrame& frame, double lonDeg, double latDeg) {
    return {frame.m_nCenterX + frame.m_nCenterX * (lonDeg / frame.m_dHalfSpan),
            frame.m_nCenterY - frame.m_nCenterY * (latDeg / (frame.m_dHalfSpan / 2))};
}

// The part [t0, t1] of the segment from (x0, y0) along (dx, dy), t in
// [0, 1], that lies in `disc`; false if none.
bool ClipSegmentToDisc(const Disc& disc, double x0, double y0, double dx, double dy, double& t0,
                       double& t1) {
    const double x = x0 - disc.centre.x;
    const double y = y0 - disc.centre.y;
    const double a = dx * dx + dy * dy;
    const double halfB = x * dx + y * dy;
    const double c = x * x + y * y - disc.radius * disc.radius;
    if (a == 0) {
        t0 = 0;
        t1 = 1;
        return c <= 0;
    }
    const double quarterDiscriminant = halfB * halfB - a * c;
    if (!(quarterDiscriminant > 0)) return false;
    const double root = std::sqrt(quarterDiscriminant);
    t0 = std::max(0.0, (-halfB - root) / a);
    t1 = std::min(1.0, (-halfB + root) / a);
    return t0 < t1;
}

bool ClipSegmentToPlane(const Plane& plane, double x0, double y0, double dx, double dy, double& t0,
                        double& t1) {
    if (plane.edgeDisc.radius > 0) return ClipSegmentToDisc(plane.edgeDisc, x0, y0, dx, dy, t0, t1);
    return ClipSegmentRange(plane.box, x0, y0, dx, dy, t0, t1);
}

// The polyline's pieces inside the map's disc or box, as device polylines.
void AddEdgeLines(const PlaneRing& line, const Plane& plane, GreyLineBand& band) {
    std::vector<win::POINT> current;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PlanePoint& a = line[i - 1];
        const PlanePoint& b = line[i];
        double t0;
        double t1;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if (!ClipSegmentToPlane(plane, a.x, a.y, dx, dy, t0, t1)) {
            if (current.size() >= 2) band.edges.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (t0 > 0 || current.empty()) {
            if (current.size() >= 2) band.edges.push_back(std::move(current));
            current.clear();
            current.push_back(plane.ToDevice({a.x + t0 * dx, a.y + t0 * dy}));
        }
        current.push_back(plane.ToDevice({a.x + t1 * dx, a.y + t1 * dy}));
        if (t1 < 1) {
            if (current.size() >= 2) band.edges.push_back(std::move(current));
            current.clear();
        }
    }
    if (current.size() >= 2) band.edges.push_back(std::move(current));
}

void AddRing(const PlaneRing& ring, const Plane& plane, GreyLineBand& band) {
    const PlaneRing cut = CutRingToBox(ring, plane.box);
    if (cut.size() < 3) return;
    std::vector<win::POINT> points;
    points.reserve(cut.size());
    for (const PlanePoint& p : cut) points.push_back(plane.ToDevice(p));
    band.rings.push_back(std::move(points));
}

GreyLineBand GreatCircleBand(const MapFrame& frame, LatLon antisolar, double radiusDeg) {
    const LatLon home{frame.m_dHomeLat, frame.m_dHomeLon};
    const CourseFromHome course(home.latDeg, home.lonDeg);
    // A piece is at most kFirstStepDeg long, so one whose ends both lie this
    // far beyond the map stays wholly off it.
    const double outsideMiles = frame.m_dRadiusMiles + kFirstStepDeg / 2 * kStatuteMilesPerDegree;
    const std::vector<EdgeSample> samples = SampleCircle(
        antisolar, radiusDeg * kStatuteMilesPerDegree,
        [&](EdgeSample& s) {
            course.To(s.position.latDeg, s.position.lonDeg, s.bearingDeg, s.miles);
        },
        [outsideMiles](const EdgeSample& a, const EdgeSample& b) {
            const double turnDeg = std::fabs(WrappedDifferenceDeg(a.bearingDeg, b.bearingDeg));
            if (a.miles > outsideMiles && b.miles > outsideMiles)
                return turnDeg > kMaxTurnOutsideDeg;
            return turnDeg > kMaxTurnDeg;
        });
    const Plane plane = GreatCirclePlane(frame);
    GreyLineBand band;
    PlaneRing curve;
    curve.reserve(samples.size());
    band.edgePositions.reserve(samples.size());
    for (const EdgeSample& s : samples) {
        curve.push_back(GreatCirclePlanePoint(frame, s.bearingDeg, s.miles));
        band.edgePositions.push_back(s.position);
    }
    AddEdgeLines(curve, plane, band);
    curve.pop_back();  // the first point again
    AddRing(curve, plane, band);
    const double homeToCentreDeg = ArcDeg(home, antisolar);
    if (180 - homeToCentreDeg < radiusDeg) {
        PlaneRing rim;
        for (double bearing = 0; bearing < 360; bearing += kRimStepDeg)
            rim.push_back(GreatCirclePlanePoint(frame, bearing, kAntipodeMiles));
        AddRing(rim, plane, band);
    }
    return band;
}

GreyLineBand PlateBand(const MapFrame& frame, LatLon antisolar, double radiusDeg) {
    const std::vector<EdgeSample> samples = SampleCircle(
        antisolar, radiusDeg * kStatuteMilesPerDegree, [](EdgeSample&) {},
        [](const EdgeSample& a, const EdgeSample& b) {
            return std::fabs(WrappedDifferenceDeg(a.position.lonDeg, b.position.lonDeg)) >
                       kMaxPlateStepDeg ||
                   std::fabs(b.position.latDeg - a.position.latDeg) > kMaxPlateStepDeg;
        });
    GreyLineBand band;
    // Unwrapped: each longitude within 180 degrees of the one before.
    std::vector<LatLon> unwrapped;
    unwrapped.reserve(samples.size() + 2);
    for (const EdgeSample& s : samples) {
        band.edgePositions.push_back(s.position);
        const double lon = unwrapped.empty() ? s.position.lonDeg
                                             : unwrapped.back().lonDeg +
                                                   WrappedDifferenceDeg(unwrapped.back().lonDeg,
                                                                        s.position.lonDeg);
        unwrapped.push_back({s.position.latDeg, lon});
    }
    const double turnDeg = unwrapped.back().lonDeg - unwrapped.front().lonDeg;
    std::vector<LatLon> shade = unwrapped;
    shade.pop_back();  // the first point again
    if (std::fabs(turnDeg) > 180) {
        // The circle goes round a pole, and the cap holds that pole: the
        // shade is closed along the pole's edge of the plate.
        const double poleLat = antisolar.latDeg + radiusDeg > 90 ? 90 : -90;
        shade.push_back(unwrapped.back());
        shade.push_back({poleLat, unwrapped.back().lonDeg});
        shade.push_back({poleLat, unwrapped.front().lonDeg});
    }
    const Plane plane = PlatePlane(frame);
    for (const double shiftDeg : {-360.0, 0.0, 360.0}) {
        PlaneRing edge;
        for (const LatLon& p : unwrapped)
            edge.push_back(PlatePlanePoint(frame, p.lonDeg + shiftDeg, p.latDeg));
        AddEdgeLines(edge, plane, band);
        PlaneRing ring;
        for (const LatLon& p : shade)
            ring.push_back(PlatePlanePoint(frame, p.lonDeg + shiftDeg, p.latDeg));
        AddRing(ring, plane, band);
    }
    return band;
}

void DrawEdges(CDC& dc, const GreyLineBand& band) {
    for (const std::vector<win::POINT>& line : band.edges) {
        dc.MoveTo(line.front().x, line.front().y);
        for (std::size_t i = 1; i < line.size(); ++i) dc.LineTo(line[i].x, line[i].y);
    }
}

// The shade of `band` less that of `darker`, the next band in: the rings of
// both under the even-odd rule (a rim ring both have cancels out).
void FillBandUpTo(CDC& dc, const GreyLineBand& band, const GreyLineBand* darker) {
    std::vector<win::POINT> points;
    std::vector<int> counts;
    for (const GreyLineBand* shade : {&band, darker}) {
        if (shade == nullptr) continue;
        for (const std::vector<win::POINT>& ring : shade->rings) {
            points.insert(points.end(), ring.begin(), ring.end());
            counts.push_back(static_cast<int>(ring.size()));
        }
    }
    if (counts.empty()) return;
    dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
}

// What night's colour at `alpha` gives over white: the shades are the
// first thing a pass draws, on white paper, so they are laid down opaque.
// A translucent fill of the same look costs a read of every pixel under it.
win::COLORREF NightOverWhite(int alpha) {
    const auto channel = [alpha](int night) {
        return (night * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    return win::RGB(channel(win::GetRValue(kNightColour)), channel(win::GetGValue(kNightColour)),
                    channel(win::GetBValue(kNightColour)));
}

// The ring drawn on the subsolar point.
struct SubsolarMark {
    int x;
    int y;
    int radius;
};

SubsolarMark SubsolarMarkOnMap(const MapRequest& request, const MapFrame& frame,
                               const PassTools& tools, LatLon subsolar) {
    SubsolarMark mark{0, 0, std::max(tools.labelUnit / 2, 3)};
    if (request.mapType == MapType::Plate) {
        frame.ProjectPlate(subsolar.lonDeg, subsolar.latDeg, mark.x, mark.y);
    } else {
        double bearing;
        double miles;
        GreatCircle(frame.m_dHomeLat, frame.m_dHomeLon, subsolar.latDeg, subsolar.lonDeg, bearing,
                    miles);
        frame.ProjectGreatCircle(bearing, miles, mark.x, mark.y);
    }
    return mark;
}

// Whether the mark lies within the disc the edges are cut to (the
// device's ellipse for the map's clip box), so that it needs no clip.
bool WithinMapDisc(const SubsolarMark& mark, const MapFrame& frame) {
    const Plane plane = GreatCirclePlane(frame);
    const Disc& disc = plane.edgeDisc;
    const double dx = mark.x - plane.originX - disc.centre.x;
    const double dy = mark.y - plane.originY - disc.centre.y;
    // The ring's pixels lie within its radius and a unit of its centre.
    return std::hypot(dx, dy) + mark.radius + 2 < disc.radius;
}

void DrawSubsolarMark(CDC& dc, const SubsolarMark& mark) {
    const int x = mark.x;
    const int y = mark.y;
    const int r = mark.radius;
    dc.Arc(x - r, y - r, x + r + 1, y + r + 1, x + r, y, x + r, y);
}

}  // namespace

GreyLineBand GreyLineBandOnMap(const MapRequest& request, const MapFrame& frame, LatLon subsolar,
                               double elevationDeg) {
    const LatLon antisolar{-subsolar.latDeg, std::remainder(subsolar.lonDeg + 180, 360.0)};
    const double radiusDeg = 90 + elevationDeg;
    if (request.mapType == MapType::Plate) return PlateBand(frame, antisolar, radiusDeg);
    return GreatCircleBand(frame, antisolar, radiusDeg);
}

ClipShape MapClipShape(const MapRequest& request) {
    return request.mapType == MapType::Plate ? ClipShape::Rectangle : ClipShape::Ellipse;
}

CRect MapClipBox(const MapRequest& request, const MapFrame& frame) {
    if (request.mapType == MapType::Plate) {
        int left, top, right, bottom;
        frame.ProjectPlate(-180, 90, left, top);
        frame.ProjectPlate(180, -90, right, bottom);
        return {left, top, right + 1, bottom + 1};
    }
    const int r = std::abs(frame.m_nPlotRadius);
    const int cx = frame.m_nCenterX;
    const int cy = frame.m_nCenterY + frame.m_nPrintOffset;
    return {cx - r, cy - r, cx + r + 1, cy + r + 1};
}

void DrawGreyLine(CDC& dc, const MapRequest& request, const MapFrame& frame,
                  const PassTools& tools) {
    const LatLon subsolar = SubsolarPoint(static_cast<double>(request.sunUtcSeconds));
    std::vector<GreyLineBand> bands;
    for (const double elevation : kGreyLineElevationsDeg)
        bands.push_back(GreyLineBandOnMap(request, frame, subsolar, elevation));

    const ClipShape clipShape = MapClipShape(request);
    const CRect clipBox = MapClipBox(request, frame);
    // The plate's clip, a rectangle, costs little. On the great-circle map
    // the edges are already cut to the disc, and the device's ellipse is
    // kept for the shades and a mark that reaches the rim.
    const bool plate = request.mapType == MapType::Plate;
    const bool colour = tools.colour();
    if (plate || colour) dc.SelectClip(clipShape, clipBox);
    for (std::size_t i = 0; colour && i < bands.size(); ++i) {
        const win::HGDIOBJ shade = dc.CreateAlphaBrush(NightOverWhite(kBandAlphas[i]), 255);
        const win::HGDIOBJ previousBrush = dc.SelectObject(shade);
        FillBandUpTo(dc, bands[i], i + 1 < bands.size() ? &bands[i + 1] : nullptr);
        dc.SelectObject(previousBrush);
        dc.DeleteObject(shade);
    }
    if (!plate && colour) dc.SelectClip(ClipShape::None, CRect{});
    const win::COLORREF edgeColour = colour ? kEdgeColour : kBlack;
    const win::HGDIOBJ solid = dc.CreatePen(0, edgeColour);
    const win::HGDIOBJ dotted = dc.CreateDottedPen(0, edgeColour);
    const win::HGDIOBJ sunPen = colour ? dc.CreatePen(2, kSunColour) : solid;
    const win::HGDIOBJ previousPen = dc.SelectObject(dotted);
    for (std::size_t i = bands.size(); i-- > 1;) DrawEdges(dc, bands[i]);
    dc.SelectObject(solid);
    DrawEdges(dc, bands[0]);
    const SubsolarMark mark = SubsolarMarkOnMap(request, frame, tools, subsolar);
    const bool markClipped = !plate && !WithinMapDisc(mark, frame);
    if (markClipped) dc.SelectClip(clipShape, clipBox);
    dc.SelectObject(sunPen);
    DrawSubsolarMark(dc, mark);
    dc.SelectObject(previousPen);
    if (plate || markClipped) dc.SelectClip(ClipShape::None, CRect{});
    dc.DeleteObject(solid);
    dc.DeleteObject(dotted);
    if (sunPen != solid) dc.DeleteObject(sunPen);
}
