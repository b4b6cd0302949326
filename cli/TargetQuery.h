#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/MapOverrides.h"
#include "geo/DistanceUnit.h"
#include "geo/LatLon.h"

// `kartola --to TARGET... [--loc FILE] [--home ...]`: one line per target
// on stdout (see TargetLine), nothing drawn. Home comes from the settings
// file (`settingsPath`, else the world.loc FindSettingsFile finds), over
// which `overrides` go.
struct TargetQuery {
    QStringList targets;
    std::string settingsPath;  // bytes, as given; empty: the one found
    MapOverrides overrides;
    // With magnetic bearings: their instant, POSIX seconds.
    std::optional<std::int64_t> magneticUtcSeconds;
    DistanceUnit unit = DistanceUnit::Km;  // of the distances written
};

// Answers the query: every target is read before anything is written, so a
// bad one leaves stdout empty. Returns the exit status: 0, 2 for a bad
// target (one line on stderr naming it), 1 when the settings file cannot be
// read or gives no home on the earth (a latitude beyond 90 degrees, a
// longitude beyond any number). Headings from the built-in default home
// (no world.loc and no --home) are said to be so, in one line on stderr.
int RunTargetQuery(const TargetQuery& query);
