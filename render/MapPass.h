#pragma once

#include <string>

#include "device/DeviceContext.h"

struct MapSettings;
struct MapFrame;

// One drawing pass of the map onto `dc`: sets up `frame` for this device,
// streams the vector file at `vectorPath` and draws every record the
// settings show, then the overlays when degrees are shown. Leaves nothing
// of its own selected or alive in the device.
//
// Returns 1 when the vector file cannot be opened (nothing is drawn), else 0,
// also when a left click or a malformed record stopped the records early.
int DrawMap(CDC& dc, const MapSettings& settings, MapFrame& frame, const std::string& vectorPath);
