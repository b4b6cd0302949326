#pragma once

#include <cstdint>
#include <optional>

#include "geo/DistanceUnit.h"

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
    // Magnetic bearings in path labels, for this declination at home
    // (degrees, east positive); none: true bearings only.
    std::optional<double> declinationDeg = std::nullopt;
    // The antenna's beam: a wedge `beamWidthDeg` wide round the true bearing
    // `beamAzimuthDeg` from home, and the bearing a rotator was last sent
    // while it turns there. Bearings may be any finite degrees (a rotator
    // reports -62.2 or 370).
    bool beam = false;
    double beamAzimuthDeg = 0;
    double beamWidthDeg = 60;
    bool beamCommanded = false;
    double commandedAzimuthDeg = 0;
    // The unit of the rings, of the path labels and of the readout; the
    // ring spacing in that unit (0: chosen from the radius) and the number
    // of rings (0: out to the map's edge).
    DistanceUnit distanceUnit = DistanceUnit::Km;
    double ringStep = 0;
    int ringCount = 0;
    // Names placed so that none hides another, and the locator grid.
    bool countryLabels = false;
    bool prefixLabels = false;
    bool maidenheadGrid = false;
};
