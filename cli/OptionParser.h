#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>

#include "cli/OptionTable.h"

// The command line read by the option table, once, word by word:
//
//   --name VALUE and --name=VALUE   an option and its value: the next word,
//                                   whatever it looks like (even "-x")
//   -33.5,151.2                     a word like a negative number is no
//                                   option but a target
//   --                              every word after it is a target
//
// Options and targets may come in any order; a later value of an option
// wins over an earlier one (but --path adds a path each time).

// Reads `words` (without the program name) into `arguments`; false with one
// line in `error` for an unknown option, a missing or bad value, or a word
// that does not go with the command. --help and --version take no other
// checks.
bool ParseProgramArguments(std::span<const std::string> words, ProgramArguments& arguments,
                           QString& error);

// The text of --help, the program named as it was started.
std::string HelpText(std::string_view programName);
