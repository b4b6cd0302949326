#pragma once

#include "device/DeviceContext.h"

struct MapSettings;
struct MapFrame;
struct PassTools;

// The last stage of a pass, drawn when degrees are shown: on the plate the
// degree graticule and its labels; on the great-circle map the bearing
// spokes, range rings, ring and bearing labels and the caption.
void DrawOverlays(CDC& dc, const MapSettings& settings, const MapFrame& frame,
                  const PassTools& tools);
