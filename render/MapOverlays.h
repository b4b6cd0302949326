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

// The height of the caption block below a printed great-circle map, from the
// bottom of the map's square to the end of its last line, at most: the large
// font's lines are bounded from the normal line height, as the pass measures
// only that one before it draws.
int CaptionHeightBound(const PassTools& tools, int lineCount);

// The lines of the caption block a printed page keeps room for: the
// location's three when degrees are shown, and the Sun's line of the grey
// line.
int CaptionLineCount(const MapRequest& request, const Caption& caption);

// The caption's Sun line where no caption is drawn (the plate, or the
// great-circle map without degrees): at the top left, or centred under a
// printed great-circle map.
void DrawSunCaptionAlone(CDC& dc, const MapRequest& request, const Caption& caption,
                         const MapFrame& frame, const PassTools& tools);
