#pragma once

#include "device/DeviceContext.h"

struct MapRequest;
struct MapFrame;
struct PassTools;
struct Caption;

// The last stage of a pass, drawn when degrees are shown: on the plate the
// degree graticule and its labels; on the great-circle map the bearing
// spokes, range rings, ring and bearing labels and the caption.
void DrawOverlays(CDC& dc, const MapRequest& request, const Caption& caption, const MapFrame& frame,
                  const PassTools& tools);

// For a printed page: fits the map and, below a great-circle map, its
// caption onto the page (MapFrame::FitPrintedPage), and chooses where the
// caption begins. Paper that holds the upright layout keeps the caption
// four normal lines below the map's square; where the map has to shrink
// (landscape) the caption follows it one line below, so that the page's
// height goes to the map rather than to empty paper.
void FitPrintedMap(MapFrame& frame, const MapRequest& request, PassTools& tools);
