#pragma once

#include <QString>
#include <string>

// Where the program finds a data file it ships (world.vec, the help): the
// current folder first, then beside the executable, then the installed data
// folder. Returns the name itself when none has it, so that opening fails
// as for any missing file.
QString FindDataFile(const QString& name);

// The same as the path's bytes, as the system gives them: a current folder
// whose name is not UTF-8 is searched and named as it is.
std::string FindDataFilePath(const std::string& name);
