#pragma once

#include <string>

#include "geo/LatLon.h"
#include "geo/SunPosition.h"

// The lines of `kartola --sun`, tab-separated.

// "subsolar\t-23.437\t-0.484": the subsolar point with three decimals, its
// longitude in [-180, 180) as written.
std::string SubsolarLine(LatLon subsolar);

// A place: latitude and longitude with six decimals, the 6-character
// locator, the Sun's elevation (two decimals) and azimuth (one), then the
// eight events of SunEventsAfter as "2026-12-21T08:06Z" (rounded to the
// minute), "-" for one that does not come:
//   "51.476900\t0.000000\tJO01aa\t15.06\t180.4\t2026-12-22T08:06Z\t..."
std::string SunLine(LatLon place, const SunInSky& sky, const SunEvents& events);
