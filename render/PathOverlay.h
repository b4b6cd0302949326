#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/DeviceContext.h"
#include "geo/LatLon.h"
#include "geo/MapRequest.h"
#include "render/MapPass.h"
#include "render/PathLabelPlacer.h"

struct MapRequest;
struct MapFrame;

// Paths from home to targets, drawn over a finished pass with the frame
// that pass set up: for each target the long path dashed, the short path
// solid, a ring on the target and its short-path bearing and distance
// beside it ("51.2° 5552 km"), placed clear of the other path labels and,
// on the great-circle map, inside the outer ring, clear of the bearing
// labels.
//
// On the great-circle map a path is a straight line through home along its
// bearings, as every great circle through home is on that map: the short
// path to the target, the long path out the other way. Both end at the
// outer ring; a target beyond it is marked on the rim at its bearing. Where
// the ring reaches home's antipode, the long path comes in again from it
// along the short path's bearing to the target. On the plate the paths
// follow the WGS84 geodesic. A target that its label puts at home (0 km)
// gets its ring and label on home and no line.
//
// Pens and fonts are sized for the device: on paper at least as wide and as
// tall as the window's, from the page's resolution.
//
// Draws nothing, and makes no device call, without targets or when home
// lies off the earth (a requested latitude beyond 90 degrees). Makes its own
// pen and font and leaves neither selected nor alive.
void DrawPaths(CDC& dc, const MapRequest& request, const MapFrame& frame,
               const std::vector<LatLon>& targets);

// Where DrawPaths marks `target` on the map of `frame`: on the target, on
// the rim at its bearing when it lies beyond, on home when its label puts it
// there. None when home or the target lies off the earth.
std::optional<DevicePoint> PathTargetMark(const MapFrame& frame, MapType mapType, LatLon target);

// A pass with paths: the map (DrawMap), then the paths over it when there
// was a map to draw them on. Returns what DrawMap returns.
int DrawMapWithPaths(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                     const std::string& vectorPath, const std::vector<LatLon>& targets);
