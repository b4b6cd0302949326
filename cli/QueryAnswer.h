#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cli/MapOverrides.h"
#include "geo/LatLon.h"

// What the command line's queries (--to, --sun) share: their home, and
// their answer on stdout.

// The places `texts` name, every one read before anything is answered;
// none, after one line on stderr naming the first bad one, when any is bad.
std::optional<std::vector<LatLon>> ReadTargets(const QStringList& texts);

// Home from the settings file (world.loc in the current folder, or
// `settingsPath`) with `overrides` over it. False with one line in `error`
// when the file cannot be read or gives no home on the earth (a latitude
// beyond 90 degrees, a longitude beyond any number). `builtInHome` tells
// whether home is the built-in default: no file was found and no --home
// given.
bool LoadHome(const std::string& settingsPath, const MapOverrides& overrides, LatLon& home,
              bool& builtInHome, QString& error);

// Says on stderr that the answers are from the built-in default home, which
// a user would otherwise take for their own.
void SayBuiltInHome();

// Writes the answer to stdout straight to the descriptor, every write
// checked: an answer cut short by a full disk or a reader that went away
// must not end as a success. Returns the exit status, 0 or 1 with one line
// on stderr.
int WriteAnswer(const std::string& lines);
