#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geo/DistanceUnit.h"

class Options;
struct MapRequest;

// The unit distances are read in and the range rings drawn in it: their
// spacing (none: chosen from the map's radius) and their number (none: out
// to the map's edge). Kept in world.ini as [rings] unit=km|mi|nmi,
// step=NUMBER|auto and count=NUMBER|edge; the command line's --units,
// --ring-step and --ring-count go over it.
struct RingChoice {
    DistanceUnit unit = DistanceUnit::Km;
    double step = 0;  // in the unit; 0: automatic
    int count = 0;    // 0: to the edge
};

// The largest step taken: one beyond the largest map's radius draws no ring.
constexpr double kMaxRingStep = 100000;

// A step as world.ini and --ring-step write it: a plain number above 0 and
// up to kMaxRingStep; none for anything else ("auto" is the caller's).
std::optional<double> ParseRingStep(std::string_view text);
// A count: a whole number from 1 to kMaxRingCount; none for anything else.
std::optional<int> ParseRingCount(std::string_view text);

// The choice kept in `options`; a value that cannot be read gives its
// default and one warning.
RingChoice ReadRingChoice(Options& options);
void WriteRingChoice(const RingChoice& choice, Options& options);

// How world.ini writes the step and the count: a number as typed back in,
// or "auto" and "edge".
std::string RingStepText(const RingChoice& choice);
std::string RingCountText(const RingChoice& choice);

// The choice into a pass's request: the command line's and the window's
// passes both take it from here.
void AddRings(const RingChoice& choice, MapRequest& request);
