#pragma once

#include <cstdint>

enum class MapType { GreatCircle, Plate };

// What a drawing pass is asked to draw, as numbers. Its caller makes it
// from the settings before the pass (MapRequestFromSettings); the frame,
// the mapping of points and the overlays take their numbers from it and
// never see the settings' texts. Nothing here is clipped or normalised: the
// frame bounds what it must.
struct MapRequest {
    double homeLatDeg = 0;  // signed degrees, north positive
    double homeLonDeg = 0;  // signed degrees, east positive
    double radiusKm = 0;    // as typed; may be 0, negative, infinite or NaN
    MapType mapType = MapType::GreatCircle;
    bool continents = false;  // records C, I and Y
    bool lakes = false;       // records L
    bool borders = false;     // records B
    bool degrees = false;     // the overlays and, on the great-circle map, the caption
    bool thickLines = false;  // continents two device pixels wide
    bool redLettering = false;
    // The grey line of the Sun at an instant, POSIX seconds (UTC).
    bool greyLine = false;
    std::int64_t sunUtcSeconds = 0;
    // Names placed so that none hides another, and the locator grid.
    bool countryLabels = false;
    bool prefixLabels = false;
    bool maidenheadGrid = false;
};
