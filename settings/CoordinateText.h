#pragma once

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
