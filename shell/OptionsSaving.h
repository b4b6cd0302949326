#pragma once

#include "settings/Options.h"
#include "settings/SettingsLocation.h"

// Saves a change of the window's options in world.ini at once, as each
// feature does when the user changes it; `file` then names the file saved,
// which the next save reads. A failure is said in a message box. The parts
// of the window that keep a choice there share the one Options and file.
void SaveWindowOptions(const Options& options, SettingsFile& file);
