#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "cli/MapOverrides.h"
#include "geo/LatLon.h"

// `kartola --to TARGET... [--loc FILE] [--home ...]`: one line per target
// on stdout (see TargetLine), nothing drawn. Home comes from the settings
// file (world.loc in the current folder, or `settingsPath`), over which
// `overrides` go.
struct TargetQuery {
    QStringList targets;
    std::string settingsPath;  // bytes, as given; empty: world.loc
    MapOverrides overrides;
};

// Answers the query: every target is read before anything is written, so a
// bad one leaves stdout empty. Returns the exit status: 0, 2 for a bad
// target (one line on stderr naming it), 1 when the settings file cannot be
// read or gives no home on the earth (a latitude beyond 90 degrees, a
// longitude beyond any number).
int RunTargetQuery(const TargetQuery& query);

// The home of the settings file (`settingsPath`, or world.loc) under
// `overrides`; empty with one line in `error` when the file cannot be read
// or gives no home on the earth.
std::optional<LatLon> HomeOfSettings(const std::string& settingsPath, const MapOverrides& overrides,
                                     QString& error);

// Writes a command's answer on stdout, every write checked; returns 0, or
// 1 after saying why it could not.
int WriteAnswer(const std::string& answer);
