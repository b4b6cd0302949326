#pragma once

#include <cstdint>
#include <string>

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

// The grey line at `sunUtcSeconds` added to a pass: the request draws it
// and the caption dates it. `sunLine` holds the caption's text, so it must
// outlive the caption.
void AddGreyLine(std::int64_t sunUtcSeconds, MapRequest& request, Caption& caption,
                 std::string& sunLine);

// Magnetic bearings added to a pass, for the declination at home at
// `utcSeconds`: the path labels give them and the caption gives the
// declination, the model and the day. `magneticLine` holds the caption's
// text, so it must outlive the caption.
void AddMagnetic(double declinationDeg, std::int64_t utcSeconds, MapRequest& request,
                 Caption& caption, std::string& magneticLine);
