#pragma once

#include <vector>

#include "device/DeviceContext.h"
#include "render/LabelPlacer.h"

struct MapRequest;
struct MapFrame;

// The Maidenhead locator grid on either map: the fields' lines every 20
// degrees of longitude and 10 of latitude, named by two letters ("JN"), and
// where the map is large enough to read them the squares' lines every 2 by
// 1 degrees, named by four characters ("JN48"). The lines are sampled every
// half degree and mapped as the coastlines are; on the great-circle map a
// line is broken where it leaps round the rim near home's antipode.

// Whether the squares are legible: a square (a degree of latitude) at least
// two label lines of `labelHeight` device units tall at home. In the window
// that is a map radius of about 2200 km or less.
bool LocatorSquaresShown(const MapRequest& request, const MapFrame& frame, int labelHeight);

// Draws the lines, clipped to the map, in `colour`: the fields' lines
// solid, the squares' dotted. Leaves the pen it found selected and nothing
// alive.
void DrawLocatorGridLines(CDC& dc, const MapRequest& request, const MapFrame& frame,
                          win::COLORREF colour, bool squares);

// A label for every field (and square) in sight, at its centre, unmeasured
// (width and height 0), in `group`; a place offered for one is accepted only
// when the centre of its box still lies in the named field or square.
std::vector<LabelCandidate> LocatorGridLabels(const MapRequest& request, const MapFrame& frame,
                                              bool squares, int group);
