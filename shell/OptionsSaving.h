#pragma once

#include "settings/Options.h"
#include "settings/SettingsLocation.h"

// Writes world.ini where `file` saves, and makes the file written the one
// in use; a failure is said in a message box. Every part of the window that
// keeps a choice there shares the one Options and file, so that no part
// writes back what another has changed since.
void SaveOptionsOrSay(const Options& options, SettingsFile& file);
