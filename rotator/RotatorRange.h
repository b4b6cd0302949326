#pragma once

#include <optional>

// The angles a rotator can be sent, as its daemon reports them. Many
// rotators turn past north (to 450 or 540 degrees) or start below it (at
// -180), so one true bearing can be reached at more than one azimuth.
struct RotatorRange {
    double minAzDeg = 0.0;
    double maxAzDeg = 360.0;
    double minElDeg = 0.0;
    double maxElDeg = 90.0;
};

// True when every bound is a finite number and each minimum is at most its
// maximum: a range a daemon may send that we can turn within.
bool IsUsableRange(const RotatorRange& range);

// The azimuth to send for the true bearing `bearingDeg`: of b - 360, b and
// b + 360 (b the bearing in [0, 360)), the one within the range nearest to
// `currentAzDeg`, so that the rotator never turns the long way round when a
// shorter turn reaches the same bearing. Empty when none is in range.
//
//   0..360 at 10, asked 350        -> 350 (not 710, not -10)
//   -180..450 at 0, asked 297.8    -> -62.2
//   0..450 at 350, asked 10        -> 370
std::optional<double> AzimuthToSend(const RotatorRange& range, double bearingDeg,
                                    double currentAzDeg);

// The elevation sent with every turn: the map is about bearings, so the
// beam stays flat, unless the rotator cannot go that low.
double ElevationToSend(const RotatorRange& range);
