#pragma once

#include <string>
#include <vector>

#include "device/DeviceContext.h"
#include "geo/LatLon.h"
#include "render/MapPass.h"

struct MapRequest;
struct MapFrame;

// Great-circle paths from home to targets, drawn over a finished pass with
// the frame that pass set up: for each target the long path dashed, the
// short path solid and, when the target lies on the map, a ring on it with
// its short-path bearing and distance above ("51.2° 5552 km"). The paths follow the WGS84 geodesic
// and are placed as the map places its coastlines; on the great-circle map
// they are the spokes through home, the long path running out to the rim
// of the world and in again from the other side.
//
// Draws nothing, and makes no device call, without targets or when home
// lies off the earth (a requested latitude beyond 90 degrees). Makes its own
// pen and font and leaves neither selected nor alive.
void DrawPaths(CDC& dc, const MapRequest& request, const MapFrame& frame,
               const std::vector<LatLon>& targets);

// A pass with paths: the map (DrawMap), then the paths over it when there
// was a map to draw them on. Returns what DrawMap returns.
int DrawMapWithPaths(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
                     const std::string& vectorPath, const std::vector<LatLon>& targets);
