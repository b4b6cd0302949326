#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geo/LatLon.h"

// A place as typed on the command line: a Maidenhead locator of 2 to 10
// characters (the centre of its square), or a latitude and a longitude in
// coordinate text joined by a comma. Unlike the settings texts, which read
// whatever they hold as some number, a place must be written in full:
//
//   "FN20", "fn20xr"                 locators, in either case
//   "40.5,-75.25"                    signed decimal degrees
//   "40:30N,75:15W", "33:52.1s,151:12.5e"
//                                    degrees, minutes, hemisphere letter
//
// Each coordinate is degrees, optionally ":" and minutes, optionally the
// hemisphere letter (N or S for the latitude, E or W for the longitude, in
// either case) as its last character; blanks round the numbers are allowed.
// The latitude must lie within [-90, 90] and the longitude within
// [-180, 180].
//
// Bad text gives no position and one line in `error`:
//   "40.5"          no comma and no locator: "4" at 1 is not a field letter
//   "95,0"          "latitude 95 is beyond 90 degrees"
//   "40:30X,75W"    "latitude 40:30X ends in X, not N or S"
std::optional<LatLon> ParsePlace(std::string_view text, std::string& error);
