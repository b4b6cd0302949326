/*
 * Puts names and the locator grid over a map that has already been drawn. Candidates from the
 * label data and the grid are gathered, thinned out and measured, then handed to LabelPlacer, and
 * the ones it places are written group by group. DrawLabelledMap runs the map pass first, because
 * the boxes of the texts it drew and the frame it leaves are input to the labels.
 */
#include "render/MapLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "render/LabelPlacer.h"
#include "render/LocatorGrid.h"
#include "render/PassTools.h"
#include "render/PathOverlay.h"
#include "render/PointMapper.h"
#include "render/TextBoxRecorder.h"

using win::COLORREF;
using win::HGDIOBJ;

namespace {

// The order is the placing priority, and the values also index groupColours in DrawMapLabels, so
// the two must change together.
enum Group { kCountries, kPrefixes, kGridLabels };

constexpr COLORREF kPrefixColour = win::RGB(0, 96, 160);
constexpr COLORREF kGridColour = win::RGB(150, 0, 150);
// Names are set at half the normal size: smaller than the caption and the
// bearings, which they must not outweigh.
constexpr int kLabelFontDivisor = 2;

LabelArea MapArea(const MapRequest& request, const MapFrame& frame) {
    LabelArea area;
    const LabelBox view{0, 0, frame.m_nDeviceWidth, frame.m_nDeviceHeight};
    if (request.mapType == MapType::Plate) {
        int left, top, right, bottom;
        frame.ProjectPlate(-180, 90, left, top);
        frame.ProjectPlate(180, -90, right, bottom);
        // The plate may be larger than the view or begin outside it, so the area is what the
        // plate, twice its centre and the device have in common.
        area.rectangle = {std::max(left, 0), std::max(top, 0),
                          std::min({right, 2 * frame.m_nCenterX, view.right}),
                          std::min({bottom, 2 * frame.m_nCenterY, view.bottom})};
        return area;
    }
    area.disc = true;
    // The print offset moves the disc down the page; without it the labels would be tested against
    // a circle in the wrong place.
    area.centre = {frame.m_nCenterX, frame.m_nCenterY + frame.m_nPrintOffset};
    area.radius = std::abs(static_cast<double>(frame.m_nPlotRadius));
    area.rectangle = view;
    return area;
}

// Home's spot: the map's centre, or home on the plate; a line's height
// square, where the spokes meet.
LabelBox HomeBox(const MapRequest& request, const MapFrame& frame, int size) {
    DevicePoint home;
    const PointMapper mapper(request, frame);
    mapper.Map(frame.m_dHomeLon, frame.m_dHomeLat, home.x, home.y);
    // Half is at least 1, so the box is never empty and Reserve keeps it. A line height of 15
    // gives a box of 14 by 14.
    const int half = std::max(size / 2, 1);
    return {home.x - half, home.y - half, home.x + half, home.y + half};
}

// Whether a label at `point`, however it is set round it, could lie in the
// area: the point no farther outside it than the label is long.
bool NearArea(const LabelArea& area, DevicePoint point, int reach) {
    // Widened before the reach is added, as an area edge plus the reach might not fit an int.
    const long long x = point.x;
    const long long y = point.y;
    return x > static_cast<long long>(area.rectangle.left) - reach &&
           x < static_cast<long long>(area.rectangle.right) + reach &&
           y > static_cast<long long>(area.rectangle.top) - reach &&
           y < static_cast<long long>(area.rectangle.bottom) + reach;
}

void AddPoints(std::vector<LabelCandidate>& candidates, const std::vector<LabelPoint>& points,
               int group, const PointMapper& mapper) {
    for (const LabelPoint& point : points) {
        LabelCandidate label;
        label.text = point.text;
        label.group = group;
        label.rank = point.rank;
        mapper.Map(point.lonDeg, point.latDeg, label.point.x, label.point.y);
        candidates.push_back(std::move(label));
    }
}

// Measures the candidates that may land in the area and leaves out the rest.
void Measure(CDC& dc, const LabelArea& area, int reach, std::vector<LabelCandidate>& candidates) {
    std::vector<LabelCandidate> kept;
    kept.reserve(candidates.size());
    for (LabelCandidate& label : candidates) {
        // Asking the device for a text's extent is the costly step, so points too far off to
        // matter are dropped before it.
        if (!NearArea(area, label.point, reach)) continue;
        // The extent is that of the font now selected, so the label font must already be in the
        // device context.
        const CSize size = dc.GetTextExtent(label.text.data(), static_cast<int>(label.text.size()));
        label.width = size.cx;
        label.height = size.cy;
        kept.push_back(std::move(label));
    }
    // The list is replaced by the shorter one, so indices taken before this call no longer fit.
    candidates.swap(kept);
}

}  // namespace

bool LabelsRequested(const MapRequest& request) {
    return request.countryLabels || request.prefixLabels || request.maidenheadGrid;
}

void DrawMapLabels(CDC& dc, const MapRequest& request, const MapFrame& frame,
                   const MapLabelData& labels, const std::vector<LabelBox>& reserved) {
    if (!LabelsRequested(request)) return;
    const bool printing = dc.IsPrinting();
    const bool colour = ColourCount(dc) > 2;
    const HGDIOBJ font = dc.CreatePointFont(
        NormalFontSize(frame.m_nShortSide, printing) / kLabelFontDivisor, "Arial");
    // Stays selected until the end: the line height, the measuring and the drawing below all
    // depend on it.
    dc.SelectObject(font);
    const int lineHeight = SelectedLineHeight(dc);
    const bool squares = request.maidenheadGrid && LocatorSquaresShown(request, frame, lineHeight);
    // The lines go down before any label, so that the text stands on top of them.
    if (request.maidenheadGrid)
        DrawLocatorGridLines(dc, request, frame, colour ? kGridColour : kBlack, squares);

    const LabelArea area = MapArea(request, frame);
    LabelPlacer placer(area, frame.m_nDeviceWidth, frame.m_nDeviceHeight);
    // Reserved boxes must be in before PlaceAll, which checks a label only against what is already
    // kept.
    for (const LabelBox& box : reserved) placer.Reserve(box);
    placer.Reserve(HomeBox(request, frame, lineHeight));

    const PointMapper mapper(request, frame);
    std::vector<LabelCandidate> candidates;
    if (request.countryLabels) AddPoints(candidates, labels.countries, kCountries, mapper);
    if (request.prefixLabels) AddPoints(candidates, labels.prefixes, kPrefixes, mapper);
    if (request.maidenheadGrid) {
        // These arrive with width and height 0, which PlaceAll would skip; Measure gives them
        // their size.
        std::vector<LabelCandidate> grid = LocatorGridLabels(request, frame, squares, kGridLabels);
        std::move(grid.begin(), grid.end(), std::back_inserter(candidates));
    }
    // A label reaches no farther from its point than its own size, and no
    // label longer than the map's short side could stand on it.
    const int reach = frame.m_nShortSide + lineHeight;
    Measure(dc, area, reach, candidates);
    // The results index `candidates` as Measure left it, so the list must not change before the
    // drawing is done.
    const std::vector<PlacedLabel> placed = placer.PlaceAll(candidates);

    const COLORREF letteringColour = colour && request.redLettering ? kRed : kBlack;
    // Indexed by Group: countries, prefixes, grid.
    const COLORREF groupColours[] = {letteringColour, colour ? kPrefixColour : kBlack,
                                     colour ? kGridColour : kBlack};
    // A placed box starts at its top left corner, so the text has to be aligned to the left to
    // fill it.
    dc.SetTextAlign(win::TA_LEFT);
    for (const int group : {kCountries, kPrefixes, kGridLabels}) {
        bool coloured = false;
        for (const PlacedLabel& label : placed) {
            const LabelCandidate& candidate = candidates[label.candidate];
            if (candidate.group != group) continue;
            // The colour is set once, at a group's first label, and not at all for a group with
            // none placed.
            if (!coloured) dc.SetTextColor(groupColours[group]);
            coloured = true;
            dc.TextOut(label.box.left, label.box.top, candidate.text.data(),
                       static_cast<int>(candidate.text.size()));
        }
    }
    dc.SetTextColor(kBlack);
    // The stock font takes the label font's place first, since a selected GDI font must not be
    // deleted.
    dc.SelectStockObject(win::SYSTEM_FONT);
    dc.DeleteObject(font);
}

int DrawLabelledMap(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                    const std::string& vectorPath, const std::vector<LatLon>& targets,
                    const MapLabelData& labels) {
    if (!LabelsRequested(request))
        return DrawMapWithPaths(dc, request, caption, frame, vectorPath, targets);
    TextBoxRecorder recorder(dc);
    const int result = DrawMapWithPaths(recorder, request, caption, frame, vectorPath, targets);
    // Only a pass that returned 0 is labelled; any other result goes back to the caller with no
    // names added.
    if (result == 0) DrawMapLabels(dc, request, frame, labels, recorder.Boxes());
    return result;
}
