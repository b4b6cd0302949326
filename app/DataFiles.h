#pragma once

#include <QString>

// Where the program finds a data file it ships (world.vec, the help): the
// current folder first, then beside the executable, then the installed data
// folder. Returns the name itself when none has it, so that opening fails
// as for any missing file.
QString FindDataFile(const QString& name);

// A file the program ships (the help), only from beside the executable or
// the installed data folder, never from the current folder, where anyone
// may have put one. Empty when neither has it.
QString FindShippedDataFile(const QString& name);
