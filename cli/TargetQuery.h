#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/MapOverrides.h"
#include "cli/TargetRows.h"
#include "geo/DistanceUnit.h"
#include "geo/LatLon.h"

// `kartola --to TARGET|@FILE... [--format tsv|csv] [--cty FILE] [--loc
// FILE] [--home ...]`: one line per target on stdout (see TargetRows),
// nothing drawn. "@FILE" stands for the targets of a target list (see
// TargetList). Home comes from the settings file (`settingsPath`, else the
// world.loc FindSettingsFile finds), over which `overrides` go.
struct TargetQuery {
    QStringList targets;
    std::string settingsPath;  // bytes, as given; empty: the one found
    MapOverrides overrides;
    // With magnetic bearings: their instant, POSIX seconds.
    std::optional<std::int64_t> magneticUtcSeconds;
    std::string countryFilePath;  // --cty; empty: the one CountryFilePath finds
    RowFormat format = RowFormat::Plain;
    DistanceUnit unit = DistanceUnit::Km;  // of the distances written
};

// Answers the query: every target is read before anything is written, the
// lists' lines too, so that a bad one leaves stdout empty; a list is then
// read again to answer, a line at a time, so that memory does not grow with
// its length. Returns the exit status: 0, 2 for a bad target (one line on
// stderr naming it, and a list's line by its file and number), 1 when the
// settings file, a list or the country file cannot be read or the settings
// give no home on the earth (a latitude beyond 90 degrees, a longitude
// beyond any number). Headings from the built-in default home (no world.loc
// and no --home) are said to be so, in one line on stderr.
int RunTargetQuery(const TargetQuery& query);
