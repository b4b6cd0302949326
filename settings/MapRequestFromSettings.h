#pragma once

#include "geo/MapRequest.h"
#include "text/Caption.h"

struct MapSettings;

// The numbers of the settings: the home coordinates read as coordinate
// text, the radius as the decimal prefix of its text (0 when it has none),
// map type MAPTYPE_MERCATOR as the plate and any other as the great-circle
// map, and every non-zero flag as set.
MapRequest MapRequestFromSettings(const MapSettings& settings);

// The caption's texts: the location, latitude and longitude as typed. They
// point into `settings`, which must outlive them.
Caption CaptionFromSettings(const MapSettings& settings);
