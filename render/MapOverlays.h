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

// The lines of the caption block a printed page keeps room for: the
// location's three when degrees are shown, the Sun's line of the grey
// line and the line of the magnetic declination.
int CaptionLineCount(const MapRequest& request, const Caption& caption);

// For a printed page: fits the map and, below a great-circle map, its
// caption onto the page (MapFrame::FitPrintedPage), and chooses where the
// caption begins. Paper that holds the upright layout keeps the caption
// four normal lines below the map's square; where the map has to shrink
// (landscape) the caption follows it one line below, so that the page's
// height goes to the map rather than to empty paper.
void FitPrintedMap(MapFrame& frame, const MapRequest& request, const Caption& caption,
                   PassTools& tools);

// The caption's lines beyond the location's (the Sun's, the magnetic
// declination's) where no caption is drawn (the plate, or the great-circle
// map without degrees): at the top left, or centred under a printed
// great-circle map.
void DrawAddedCaptionAlone(CDC& dc, const MapRequest& request, const Caption& caption,
                           const MapFrame& frame, const PassTools& tools);
