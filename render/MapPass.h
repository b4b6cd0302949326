#pragma once

#include <string>

#include "device/DeviceContext.h"
#include "text/Caption.h"

struct MapRequest;
struct MapFrame;

// One drawing pass of the map onto `dc`: sets up `frame` for this device,
// streams the vector file at `vectorPath` and draws every record the
// request shows, then the overlays, with the caption on the great-circle
// map, when degrees are shown. Leaves nothing of its own selected or alive
// in the device.
//
// Returns 1 when the vector file cannot be opened (nothing is drawn), else 0,
// also when a left click or a malformed record stopped the records early.
int DrawMap(CDC& dc, const MapRequest& request, const Caption& caption, MapFrame& frame,
            const std::string& vectorPath);
