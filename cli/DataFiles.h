#pragma once

#include <QString>
#include <string>

struct MapSettings;

// Where the program finds a data file it ships (world.vec): the current
// folder first, then the user's data folder ($XDG_DATA_HOME/kartola), then
// beside the executable, then the installed data folder.
// Returns the name itself when none has it, so that opening fails as for
// any missing file.
QString FindDataFile(const QString& name);

// The same as the path's bytes, as the system gives them: a current folder
// whose name is not UTF-8 is searched and named as it is.
std::string FindDataFilePath(const std::string& name);

// A file the program ships (the help), only from beside the executable or
// the installed data folder, never from the current folder, where anyone
// may have put one. Empty when neither has it.
QString FindShippedDataFile(const QString& name);

// A path for a message: its bytes as the system's file names decode.
QString ShownPath(const std::string& path);

// A command-line word as text that gives back its very bytes through
// WordBytes, whatever they are: valid UTF-8 reads as usual, and any other
// byte b stands as the lone code unit U+DC00 + b (as Python's
// "surrogateescape" keeps such bytes), so that a file named in bytes that
// are not UTF-8 is still the file opened or written.
QString WordText(const char* bytes);
std::string WordBytes(const QString& text);

// One line naming a file that cannot be read: `what` ("settings file"),
// its path and the reason.
QString InputError(const char* what, const std::string& path, const std::string& why);

// Fills `settings` from the settings file at `path`, or when `path` is
// empty from the world.loc FindSettingsFile finds (or the defaults when
// there is none). False with one line in `error` when the file cannot be
// read.
bool LoadSettings(const std::string& path, MapSettings& settings, QString& error);

// The same, telling in `origin` whether a file gave the settings or there
// was none and they are the built-in defaults.
enum class SettingsOrigin { File, Defaults };
bool LoadSettings(const std::string& path, MapSettings& settings, QString& error,
                  SettingsOrigin& origin);
