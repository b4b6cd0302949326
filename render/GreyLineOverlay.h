#pragma once

#include <array>
#include <vector>

#include "device/DeviceContext.h"
#include "geo/LatLon.h"

struct MapRequest;
struct MapFrame;
struct PassTools;

// The grey line: day, and night at the four levels of twilight, on either
// map. The Sun's centre is below elevation h exactly in the spherical cap
// of radius 90 + h degrees around the antisolar point, so each band is one
// such cap. Each band's shade is drawn between its edge and the next
// band's, darker toward night, and its edge as a line.

// The elevations of the Sun's centre that bound the bands: sunrise and
// sunset, civil, nautical and astronomical twilight.
extern const std::array<double, 4> kGreyLineElevationsDeg;

// One band as the map draws it.
struct GreyLineBand {
    // The shade: rings filled together under the even-odd rule, already
    // cut to the map's bounding box (the clip does the rest).
    std::vector<std::vector<win::POINT>> rings;
    // The edge's lines on the device: the cap's circle only, never the
    // rim or the pole's edge that close a shade.
    std::vector<std::vector<win::POINT>> edges;
    // Where the edge was sampled, before projection.
    std::vector<LatLon> edgePositions;
};

// The band below `elevationDeg` for the Sun over `subsolar`, on the map of
// `request` and `frame`.
//
// The edge is sampled adaptively. On the great-circle map a piece is split
// until its ends' images turn by at most 1 degree about the map's centre
// (and lie at most 2 degrees apart on the circle): the circle may pass
// close to home's antipode, which is the whole rim, where a degree of the
// circle sweeps far round. Off the map a piece may turn by 10 degrees. The
// edges' lines are cut to the map's disc, the shades to a box a little
// larger than the map. When the cap holds the antipode the rim becomes a
// second ring, and the even-odd rule leaves the shade between the two. On
// the plate the edge is split until its ends are at most a degree apart in
// latitude and longitude; longitudes are unwrapped, a cap that holds a pole
// is closed along that pole's edge, and the shade is drawn shifted by
// -360, 0 and +360 degrees so that it wraps across the date line.
GreyLineBand GreyLineBandOnMap(const MapRequest& request, const MapFrame& frame, LatLon subsolar,
                               double elevationDeg);

// The map's own area, as the grey line is clipped to it: the map's disc on
// the great-circle map, the plate's rectangle on the plate.
ClipShape MapClipShape(const MapRequest& request);
CRect MapClipBox(const MapRequest& request, const MapFrame& frame);

// Draws the grey line of the request's instant first, on the white page,
// before the records, so that the coasts stay crisp above it: the shades
// (colour devices only, one opaque brush a band of the colour its night
// gives over white, every pixel filled once), the edges (solid for sunrise
// and sunset, dotted for the twilights) and a mark on the subsolar point.
// Leaves the pen it found selected, no clip, and nothing of its own alive.
void DrawGreyLine(CDC& dc, const MapRequest& request, const MapFrame& frame,
                  const PassTools& tools);
