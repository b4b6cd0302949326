#pragma once

#include "settings/Options.h"
#include "settings/SettingsLocation.h"

// Saves a change of the window's options in world.ini at once, as each
// feature does when the user changes it; `file` then names the file saved,
// which the next save reads. A save that fails is said in a message box.
void SaveWindowOptions(const Options& options, SettingsFile& file);
