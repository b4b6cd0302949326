#pragma once

#include <string>

// Coordinate text: degrees, optionally ":" and minutes, optionally a
// hemisphere character as the very last character.
//
//   "45:15.500N" -> 45.2583   "120:30W" (longitude) -> -120.5   "-33.5" -> -33.5
//   "-50:30S"    -> +50.5     "45:15 " (latitude)   -> -45.25   "" -> 0
//
// Any last character that is not a digit is the hemisphere character: for a
// latitude "N"/"n" keep the sign and everything else makes it negative, for
// a longitude the same holds with "E"/"e". Without one, north and east are
// taken. The result is (minutes / 60 + |degrees|) x sign(degrees) x
// hemisphere, unclipped and unnormalised; seconds after a second colon are
// ignored. Texts of any content give a number; nothing is reported.
//
// Converts `latitudeText` into `latitude` and `longitudeText` into
// `longitude`, each in signed degrees, north and east positive.
void ParseLatLon(const char* latitudeText, const char* longitudeText, double& latitude,
                 double& longitude);

// The coordinate text of a latitude or longitude in signed degrees: whole
// degrees, a colon, minutes with three decimals and the hemisphere letter,
// as ParseLatLon reads it back to within a thousandth of a minute:
//
//   51.4778 -> "51:28.667N"    -0.00148 (longitude) -> "0:00.089W"
//   -33.5   -> "33:30.000S"    0 -> "0:00.000N" or "0:00.000E"
//
// A value that is not finite or lies beyond a million degrees is written
// as 0.
std::string FormatLatitude(double latitudeDeg);
std::string FormatLongitude(double longitudeDeg);
