#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geo/LatLon.h"

// Maidenhead grid locators. A locator is read in pairs, longitude first:
//
//   pair  characters        longitude step   latitude step
//   1     field   A-R       20 degrees       10 degrees
//   2     square  0-9        2 degrees        1 degree
//   3     subsquare a-x      5 minutes        2.5 minutes
//   4     extended 0-9      30 seconds       15 seconds
//   5     a-x               1.25 seconds     0.625 seconds
//
// counted from 180 W and 90 S. "FN20" is the square from 76 W to 74 W and
// 40 N to 41 N; "IO91xl" the subsquare around 0:02.5W 51:28.75N.

// The 6-character locator of a position: upper-case field, digits,
// lower-case subsquare. Longitudes are taken round into [-180, 180] and
// latitudes clamped to [-90, 90]; the edges 180 E and the poles fall in the
// last square ("R?9?x?"), not past it. A non-finite coordinate counts as 0.
std::string LocatorOf(LatLon position);

// The centre of the square a locator of 2, 4, 6, 8 or 10 characters names,
// letters in either case: "fn20" and "FN20" give (40.5, -75). Anything else
// gives no position and one line in `error` that names the first bad
// character and its place (counted from 1), or the length.
//
//   "JJ00aa"     -> (0.0208333, 0.0416667)   "RR99xx" -> (89.979, 179.958)
//   "FN2"        -> error: "2" at 3 stands alone
//   "SN20"       -> error: "S" at 1 is not a field letter A to R
std::optional<LatLon> LocatorCentre(std::string_view locator, std::string& error);
