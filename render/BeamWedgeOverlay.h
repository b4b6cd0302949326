#pragma once

#include <optional>
#include <vector>

#include "device/DeviceContext.h"

struct MapRequest;
struct MapFrame;
struct PassTools;

// The antenna's beam over the map: where the rotator points, and where it
// was last sent while it turns.
//
// On the great-circle map every great circle through home is a straight
// line through the centre, so the beam is a wedge from home to the map's
// edge between its two edge bearings: a translucent fill (colour devices
// only) with its edges as lines, a thin dotted line along the commanded
// bearing, and a tick on the rim where the long path leaves, opposite the
// heading. On the plate the edges and the centre line are the WGS84
// geodesics along those bearings, drawn as the paths are, half way round
// the earth (to the antipode's region); no fill.
//
// Draws nothing, and makes no device call, unless the request asks for the
// beam or a commanded bearing; nothing either when home lies off the earth
// or a bearing or the width is not a finite number. Clipped to the map's
// area; leaves the pen and brush it found selected, no clip, and nothing of
// its own alive.
void DrawBeamWedge(CDC& dc, const MapRequest& request, const MapFrame& frame,
                   const PassTools& tools);

// The bearings of the wedge's edges, clockwise from true north, as drawn:
// the heading less and plus half the width, the width taken within
// (0, 360].
struct BeamEdges {
    double leftDeg;
    double rightDeg;
};
BeamEdges BeamEdgesOf(const MapRequest& request);

// The width a beam is drawn with unless told otherwise.
constexpr double kDefaultBeamWidthDeg = 60;

// A beam as a program keeps it between passes: where the antenna points,
// how wide its beam is, and where it was sent while it turns.
struct AntennaBeam {
    double headingDeg = 0;
    double widthDeg = kDefaultBeamWidthDeg;
    std::optional<double> commandedDeg;

    bool operator==(const AntennaBeam&) const = default;
};

// Asks `request` to draw `beam`.
void AddBeam(const AntennaBeam& beam, MapRequest& request);
