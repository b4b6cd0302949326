#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "cli/MapOverrides.h"

// `kartola --sun [--time T] [--home H] [--loc FILE] [TARGET...]`: the
// subsolar point, then one line for home and one per target (see SunLine),
// nothing drawn. Home comes from the settings as for --to.
struct SunQuery {
    QStringList targets;
    std::string settingsPath;  // bytes, as given; empty: world.loc
    MapOverrides overrides;
    std::int64_t utcSeconds = 0;
};

// Answers the query; the exit status as RunTargetQuery's: 0, 2 for a bad
// target, 1 when the settings give no home on the earth or the answer
// cannot be written.
int RunSunQuery(const SunQuery& query);
