#pragma once

#include <utility>

#include "settings/Options.h"
#include "settings/SettingsLocation.h"

// world.ini as the window keeps it: read once when the window opens, and
// one copy shared by every feature that keeps its choices there, so that a
// save for one never writes another's section back as it was at the start.
struct WindowOptions {
    explicit WindowOptions(SettingsFile where)
        : file(std::move(where)), values(Options::Load(file)) {}

    // Writes the whole file (see Options::Save); a failure is said in a
    // message.
    void Save();

    SettingsFile file;  // where it was read, and where a save writes
    Options values;
};
