#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geo/LatLon.h"

// A place as typed on the command line: a Maidenhead locator of 2 to 10
// characters (the centre of its square), or a latitude and a longitude in
// coordinate text, joined by a comma or by blanks. Unlike the settings
// texts, which read whatever they hold as some number, a place must be
// written in full:
//
//   "FN20", "fn20xr"                 locators, in either case
//   "40.5,-75.25", "40.5 -75.25"     signed decimal degrees
//   "40:30N,75:15W", "33:52.1s 151:12.5e", "40:30 N 75:15 W"
//                                    degrees, minutes, hemisphere letter
//
// Each coordinate is degrees, optionally ":" and minutes, optionally the
// hemisphere letter (N or S for the latitude, E or W for the longitude, in
// either case) as its last character; blanks round the numbers are allowed.
// The latitude must lie within [-90, 90] and the longitude within
// [-180, 180].
//
// Bad text gives no position and one line in `error`:
//   "40.5"          not a locator such as FN20, nor a latitude and ...
//   "SN20"          the locator's own: "S" at 1 is not a field letter A to R
//   "95,0"          "latitude 95 is beyond 90 degrees"
//   "40:30X,75W"    "latitude 40:30X ends in X, not N or S"
std::optional<LatLon> ParsePlace(std::string_view text, std::string& error);

// The latitude and the longitude of a place written as a position, as
// typed, blanks round them and all.
struct CoordinateTexts {
    std::string_view latitude;
    std::string_view longitude;
};

// Where a place divides into its latitude and its longitude: at its first
// comma, or else at the blanks after the latitude's word ("40.5 -75.25"),
// a lone N or S there being the latitude's hemisphere ("40:30 N 75:15 W").
// None for one word alone: a locator, or no place at all.
std::optional<CoordinateTexts> SplitCoordinates(std::string_view text);
