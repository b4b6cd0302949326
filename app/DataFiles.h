#pragma once

#include <QString>

struct MapSettings;

// Where the program finds a data file it ships (world.vec, the help): the
// current folder first, then beside the executable, then the installed data
// folder. Returns the name itself when none has it, so that opening fails
// as for any missing file.
QString FindDataFile(const QString& name);

// True when `path` is a readable file; otherwise false with one line in
// `error` that names it as `what` ("settings file", "vector file").
bool CheckReadableFile(const QString& path, const char* what, QString& error);

// Fills `settings` from the settings file at `path`, or from world.loc in
// the current folder (or the defaults) when `path` is empty. False with one
// line in `error` when a file named by `path` cannot be read.
bool LoadSettings(const QString& path, MapSettings& settings, QString& error);
