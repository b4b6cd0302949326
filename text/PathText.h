#pragma once

#include <optional>
#include <string>

#include "geo/DistanceUnit.h"
#include "geo/HomePath.h"
#include "geo/LatLon.h"
#include "geo/MapRequest.h"

struct MapFrame;

// The words and figures the program gives for a place seen from home, in
// the window's readout, beside a drawn path and on the command line. Bearings
// carry one decimal, distances none (a kilometre is finer than any map
// shows), except on the command line, which gives one decimal throughout.
// Distances are in km unless the user chose another unit.

// As printf's "%.Nf" writes it in the C locale, whatever the user's locale
// says: these texts are logged and fed back to the command line, where a
// decimal comma would not read.
std::string Printed(int decimals, double value);

// A bearing with one decimal, 359.96 written as 0.0 rather than 360.0.
std::string Bearing(double bearingDeg);

// What the texts of a place seen from home show beyond true bearings.
struct PathTextStyle {
    // Magnetic bearings beside the true ones, for this declination at home
    // (degrees, east positive): "51.2° (M 49.0°)".
    std::optional<double> declinationDeg = std::nullopt;
    DistanceUnit unit = DistanceUnit::Km;  // of the distances
};

// The label beside a target: short-path bearing and distance,
// "51.2° 5552 km" or "51.2° 3450 mi"; a target it puts at 0 km reads
// "0.0° 0 km", as home does.
std::string PathLabel(const HomePath& path, const PathTextStyle& style = {});

// True when the label puts the target at home (its distance rounds to 0 km):
// such a path has no direction to draw.
bool ShownAtHome(const HomePath& path);

// The readout for a point of the map, three lines:
//   "40:38.000N 73:47.000W FN30ao"
//   "Short path 51.2° 5552 km (3450 mi)"
//   "Long path 231.2° 34433 km (21396 mi)"
// With miles or nautical miles chosen the chosen unit comes first and km
// follow in brackets, so that the figure the user reads elsewhere (on the
// rings, beside the paths) leads and km stays at hand:
//   "Short path 51.2° 2998 nmi (5552 km)"
std::string PositionReadout(LatLon home, LatLon point, const PathTextStyle& style = {});

// The readout for the device point (x, y) of the map that `frame` and
// `mapType` drew, seen from the frame's home, in the unit of its rings; none
// off the drawn world (see UnprojectMap) or while the frame's home lies off
// the earth.
std::optional<std::string> ReadoutAt(const MapFrame& frame, MapType mapType, int x, int y,
                                     const PathTextStyle& style = {});

// One line of `kartola --to`, tab-separated: latitude and longitude with six
// decimals, the 6-character locator, short-path and long-path bearings, and
// short-path and long-path distances in the unit (km unless chosen), with
// one decimal each:
//   "51.600000\t-0.500000\tIO91ro\t51.2\t231.2\t5551.8\t34432.5"
// With magnetic bearings three more: the declination at home with two
// decimals, and the magnetic short-path and long-path bearings. Distances
// are in the style's unit.
std::string TargetLine(LatLon target, const HomePath& path, const PathTextStyle& style = {});

// The declination for a caption: "Magnetic declination 1.23° E"; a west
// one "4.56° W", none "0.00°".
std::string DeclinationText(double declinationDeg);
