#pragma once

#include <cstdint>

#include "cli/TargetQuery.h"

// `kartola --sun [--time T] [--home H] [--loc FILE] [TARGET...]`: the
// subsolar point, then one line for home and one per target (see SunLine),
// nothing drawn. Home comes from the settings as for --to.
struct SunQuery : TargetQuery {
    std::int64_t utcSeconds = 0;
};

// Answers the query; the exit status as RunTargetQuery's: 0, 2 for a bad
// target, 1 when the settings give no home on the earth or the answer
// cannot be written.
int RunSunQuery(const SunQuery& query);
