#pragma once

#include "cli/OptionTable.h"
#include "settings/Options.h"

// world.ini for the command line's commands. What it holds goes into
// `arguments` before the command line's words are read, so that they
// override it for the run:
//
//   [render]
//   size = WxH    the client area of a PNG or SVG, as --size
//   [rings]       the unit, ring step and ring count, as --units, --ring-step
//                 and --ring-count (see RingChoice)
Options ReadOptionsFile(ProgramArguments& arguments);

// The file's warnings on stderr, one line each.
void SayOptionsWarnings(const Options& options);
