/*
 * Draws the locator grid's lines and proposes its labels, both limited to the window of degrees
 * the map shows. InSight derives that window from the frame; Multiples then walks the grid steps
 * inside it, and the lines go through Samples and DrawSampled to the device. The labels are only
 * candidates: they still have to be measured and placed by the caller, and each carries a test
 * that ties it to its own field or square.
 */
#include "render/LocatorGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geo/GreatCircle.h"
#include "geo/Maidenhead.h"
#include "geo/MapFrame.h"
#include "geo/MapFrameInverse.h"
#include "geo/MapRequest.h"
#include "render/GreyLineOverlay.h"
#include "render/PointMapper.h"

namespace {

constexpr double kFieldLonDeg = 20;
constexpr double kFieldLatDeg = 10;
constexpr double kSquareLonDeg = 2;
constexpr double kSquareLatDeg = 1;
constexpr double kSampleDeg = 0.5;
constexpr int kLegibleLines = 2;
// However the numbers fall, the squares in sight are bounded.
constexpr int kMostSquareLabels = 20000;

// The part of the world in sight, in degrees; west and east may pass
// beyond +/-180 when it straddles the date line.
struct Window {
    double south = -90;
    double north = 90;
    double west = -180;
    double east = 180;
};

// The result runs from -180 up to but not including 180: 190 becomes -170, -190 becomes 170 and
// 180 becomes -180. The correction is needed because fmod keeps the sign of its argument.
double Wrapped(double lonDeg) {
    const double wrapped = std::fmod(lonDeg + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

Window GreatCircleWindow(const MapFrame& frame) {
    Window window;
    const double arcDeg = std::fabs(frame.m_dRadiusMiles) / kStatuteMilesPerDegree;
    // From a quarter of the globe upward the whole world counts as in sight. The negated
    // comparison sends a NaN the same way.
    if (!(arcDeg < 90)) return window;
    window.south = std::max(-90.0, frame.m_dHomeLat - arcDeg);
    window.north = std::min(90.0, frame.m_dHomeLat + arcDeg);
    const double sinArc = std::sin(Radians(arcDeg));
    const double cosLat = std::cos(Radians(frame.m_dHomeLat));
    // A cap that reaches a pole meets every meridian, so the longitudes stay at the full circle
    // and only the latitudes are narrowed.
    if (window.north >= 90 || window.south <= -90 || sinArc >= cosLat) return window;
    // The widest longitude of a cap lies poleward of home and exceeds the arc itself: at latitude
    // 60 with an arc of 10 degrees it is asin(0.1736 / 0.5), about 20.3 degrees either side.
    const double halfWidth = std::asin(sinArc / cosLat) * 180 / kPi;
    window.west = frame.m_dHomeLon - halfWidth;
    window.east = frame.m_dHomeLon + halfWidth;
    return window;
}

// The plate's frame is linear: its corners give the degrees in sight.
Window PlateWindow(const MapFrame& frame) {
    int x0, y0, x1, y1;
    frame.ProjectPlate(-180, 90, x0, y0);
    frame.ProjectPlate(180, -90, x1, y1);
    Window window;
    if (x1 <= x0 || y1 <= y0) return window;
    // With the plate's edges at x -500 and 1500 a unit is 0.18 degrees, so device x 0 to 1000
    // (centre 500) shows longitudes -90 to 90. Latitude falls as y grows, hence the subtractions
    // below.
    const double degPerX = 360.0 / (x1 - x0);
    const double degPerY = 180.0 / (y1 - y0);
    window.west = std::max(-180.0, -180 + (0 - x0) * degPerX);
    window.east = std::min(180.0, -180 + (2.0 * frame.m_nCenterX - x0) * degPerX);
    window.north = std::min(90.0, 90 - (0 - y0) * degPerY);
    window.south = std::max(-90.0, 90 - (2.0 * frame.m_nCenterY - y0) * degPerY);
    return window;
}

Window InSight(const MapRequest& request, const MapFrame& frame) {
    return request.mapType == MapType::Plate ? PlateWindow(frame) : GreatCircleWindow(frame);
}

// Draws one sampled line, broken where its longitude wraps or where, on
// the great-circle map, it leaps round the rim.
void DrawSampled(CDC& dc, const PointMapper& mapper, const std::vector<double>& lons,
                 const std::vector<double>& lats, int leap) {
    std::vector<int> xs(lons.size());
    std::vector<int> ys(lons.size());
    mapper.MapMany(lons.data(), lats.data(), lons.size(), xs.data(), ys.data());
    for (std::size_t i = 0; i < lons.size(); ++i) {
        // The first sample has nothing to join. The distance is summed in 64 bits, as the
        // difference of two far-off device points may not fit an int.
        const bool joined = i > 0 && std::fabs(lons[i] - lons[i - 1]) < 180 &&
                            std::abs(static_cast<long long>(xs[i]) - xs[i - 1]) +
                                    std::abs(static_cast<long long>(ys[i]) - ys[i - 1]) <=
                                leap;
        if (joined) {
            dc.LineTo(xs[i], ys[i]);
        } else {
            dc.MoveTo(xs[i], ys[i]);
        }
    }
}

// The multiples of `step` from `from` to `to`, both included.
std::vector<double> Multiples(double from, double to, double step) {
    std::vector<double> values;
    // Starts at the first multiple not below `from`: from -33 by 20 that is -20. The steps used
    // here are exact in binary, so the repeated addition does not drift off the grid.
    for (double value = std::ceil(from / step) * step; value <= to; value += step)
        values.push_back(value);
    return values;
}

// Samples from `from` to `to`, every kSampleDeg and the end.
std::vector<double> Samples(double from, double to) {
    std::vector<double> values = Multiples(from, to, kSampleDeg);
    // The ends are added when they are no multiples, so that a line reaches the window's edge:
    // 10.2 to 11.3 gives 10.2, 10.5, 11, 11.3. It also makes sure that back() below has an
    // element.
    if (values.empty() || values.front() > from) values.insert(values.begin(), from);
    if (values.back() < to) values.push_back(to);
    return values;
}

void DrawLines(CDC& dc, const PointMapper& mapper, const Window& window, double lonStep,
               double latStep, int leap) {
    std::vector<double> lons;
    std::vector<double> lats;
    for (const double lon : Multiples(window.west, window.east, lonStep)) {
        lats = Samples(window.south, window.north);
        lons.assign(lats.size(), Wrapped(lon));
        DrawSampled(dc, mapper, lons, lats, leap);
    }
    for (const double lat : Multiples(window.south, window.north, latStep)) {
        // At a pole the parallel shrinks to a point, so there is no line to draw.
        if (std::fabs(lat) >= 90) continue;
        lons = Samples(window.west, window.east);
        for (double& lon : lons) lon = Wrapped(lon);
        lats.assign(lons.size(), lat);
        DrawSampled(dc, mapper, lons, lats, leap);
    }
}

}  // namespace

bool LocatorSquaresShown(const MapRequest& request, const MapFrame& frame, int labelHeight) {
    double degreeHeight;
    if (request.mapType == MapType::Plate) {
        int x, y0, y1;
        frame.ProjectPlate(0, 0, x, y0);
        frame.ProjectPlate(0, 1, x, y1);
        degreeHeight = std::fabs(static_cast<double>(y1) - y0);
    } else {
        degreeHeight =
            std::fabs(kStatuteMilesPerDegree / frame.m_dRadiusMiles * frame.m_nPlotRadius);
    }
    // Labels 8 units high need a degree of at least 16 units.
    return degreeHeight >= static_cast<double>(kLegibleLines) * labelHeight;
}

void DrawLocatorGridLines(CDC& dc, const MapRequest& request, const MapFrame& frame,
                          win::COLORREF colour, bool squares) {
    const PointMapper mapper(request, frame);
    const Window window = InSight(request, frame);
    // A leap of a quarter of the map: far beyond any half-degree step
    // except round the antipode, which is the whole rim.
    const int leap = request.mapType == MapType::Plate
                         ? INT32_MAX
                         : std::max(std::abs(frame.m_nPlotRadius) / 4, 1);
    // The window is only a bounding range in degrees, so lines run past the disc's rim; the clip
    // cuts them there.
    dc.SelectClip(MapClipShape(request), MapClipBox(request, frame));
    const win::HGDIOBJ fieldPen = dc.CreatePen(0, colour);
    const win::HGDIOBJ previousPen = dc.SelectObject(fieldPen);
    if (squares) {
        const win::HGDIOBJ squarePen = dc.CreateDottedPen(0, colour);
        dc.SelectObject(squarePen);
        // Each field line is also a multiple of the square steps. The squares therefore go first,
        // and the solid field lines then cover the dotted ones beneath them.
        DrawLines(dc, mapper, window, kSquareLonDeg, kSquareLatDeg, leap);
        // A GDI pen must not be deleted while it is selected, so another one is selected first,
        // here and at the end.
        dc.SelectObject(fieldPen);
        dc.DeleteObject(squarePen);
    }
    DrawLines(dc, mapper, window, kFieldLonDeg, kFieldLatDeg, leap);
    dc.SelectObject(previousPen);
    dc.DeleteObject(fieldPen);
    dc.SelectClip(ClipShape::None, CRect{});
}

std::vector<LabelCandidate> LocatorGridLabels(const MapRequest& request, const MapFrame& frame,
                                              bool squares, int group) {
    const PointMapper mapper(request, frame);
    const Window window = InSight(request, frame);
    const double lonStep = squares ? kSquareLonDeg : kFieldLonDeg;
    const double latStep = squares ? kSquareLatDeg : kFieldLatDeg;
    std::vector<LabelCandidate> labels;
    const MapType mapType = request.mapType;
    // Starting one step outside the window catches the cells that its edge cuts: with the south
    // edge at 47.3 the field from 40 to 50 is still named. Starts below -90 or at 90 are no cells
    // and are skipped.
    for (const double south : Multiples(window.south - latStep, window.north, latStep)) {
        if (south < -90 || south >= 90) continue;
        for (const double west : Multiples(window.west - lonStep, window.east, lonStep)) {
            // Rows run from south to north, so a list that reaches the bound ends without its
            // northernmost cells.
            if (labels.size() == kMostSquareLabels) return labels;
            // The centre lies well off the cell's borders, so its locator names this cell without
            // doubt: west 0 and south 40 give (45, 10), which is JN.
            const LatLon centre{south + latStep / 2, Wrapped(west + lonStep / 2)};
            LabelCandidate label;
            label.text = LocatorOf(centre).substr(0, squares ? 4 : 2);
            mapper.Map(centre.lonDeg, centre.latDeg, label.point.x, label.point.y);
            label.group = group;
            // The frame is held by reference and must outlive the candidates; the text is copied.
            // A box whose centre has no position on the map is refused.
            label.accepts = [&frame, mapType, text = label.text](const LabelBox& box) {
                const auto at = UnprojectMap(frame, mapType, box.left + (box.right - box.left) / 2,
                                             box.top + (box.bottom - box.top) / 2);
                return at && LocatorOf(*at).compare(0, text.size(), text) == 0;
            };
            labels.push_back(std::move(label));
        }
    }
    return labels;
}
