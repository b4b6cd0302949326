#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// line in `error` for, in this order: an unknown option or a missing value,
// a word that does not go with the command, a bad value. With --help or
// --version only the first are checked.
bool ParseProgramArguments(std::span<const std::string> words, ProgramArguments& arguments,
                           QString& error);

// What the window program's words ask for: [FILE], -p FILE or
// -pt FILE PRINTER DRIVER PORT, with --desktop and --loc FILE, and with
// --grayline [--time T] when printing. As the program always took them, a
// word that begins with "-" is a switch, named in any case, anywhere among the words, and every
// other word is one of the files in order; the registration switches are taken and ignored. --loc
// takes the next word (or its own after "=") as its file, as the command line's options do.
struct WindowArguments {
    std::vector<std::string> files;  // the document, then -pt's printer, driver and port
    bool print = false;              // -p or -pt
    bool printTo = false;            // -pt
    bool desktop = false;            // --desktop: started from the desktop menu
    std::string settingsPath;        // --loc FILE; empty: the world.loc found
    // --grayline and --time T, for the printed page only.
    bool greyLine = false;
    std::optional<std::int64_t> time;  // POSIX seconds; none: now
};

// Reads `words` (without the program name) into `arguments`; false with one
// line in `error` for a switch that is not the window's or files that fit
// no form.
bool ParseWindowArguments(std::span<const std::string> words, WindowArguments& arguments,
                          QString& error);

// The text of --help, the program named as it was started.
std::string HelpText(std::string_view programName);
