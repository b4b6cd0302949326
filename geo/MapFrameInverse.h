#pragma once

#include <optional>

#include "geo/LatLon.h"
#include "geo/MapRequest.h"

struct MapFrame;

// Device points back to positions, as the map of a frame draws them: the
// inverses of MapFrame::ProjectGreatCircle and MapFrame::ProjectPlate. The
// forward transforms truncate to whole device units, so a position found
// here projects back onto its device point or one unit beside it.
//
// A device point outside the drawn world has no position: on the
// great-circle map a point farther from the centre than the antipode (180
// degrees of arc of the map's sphere, 12428.64 miles), on the plate a point
// beyond 180 degrees of longitude or 90 degrees of latitude. So has every
// point of a frame whose plot radius or centre leaves no map at all.

// The great-circle map: the bearing and distance that the device point
// stands for, carried from home over the sphere of GreatCircle (69.048
// statute miles to a degree of arc). The centre gives home itself;
// longitudes come back in [-180, 180].
std::optional<LatLon> UnprojectGreatCircle(const MapFrame& frame, int x, int y);

// The plate: the linear frame run backwards. No print offset applies.
std::optional<LatLon> UnprojectPlate(const MapFrame& frame, int x, int y);

// The one of the two that the map type draws.
std::optional<LatLon> UnprojectMap(const MapFrame& frame, MapType mapType, int x, int y);

// The position `miles` statute miles from `home` at `bearingDeg` degrees
// clockwise from north, on the sphere of GreatCircle. Longitudes come back
// in [-180, 180].
LatLon DestinationOnSphere(LatLon home, double bearingDeg, double miles);
