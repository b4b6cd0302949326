#pragma once

#include <QStringList>
#include <string>
#include <vector>

// The program's own commands, read by the option table (OptionTable.h):
// `--render` (a map into a file), `--to` (bearings and distances to
// places), their map options, the rotator's `--rotator HOST:PORT` with
// `--turn`, `--stop` or `--heading`, `--help` and `--version`. The window's
// command line (a file, `-p FILE`, `-pt FILE PRINTER DRIVER PORT`) is in
// the table for --help, and read by the window program.

// True when `arguments` (without the program name) are for the program's
// own options rather than the window: a word starting with "--" that is not
// one of the window's (--desktop), or -h, -? or -v.
bool IsProgramCommand(const QStringList& arguments);

// Runs the command given by the process's `argc` and `argv`: answers on
// stdout, messages on stderr, the process exit status back (0, 1 failed, 2
// bad arguments). The arguments are the bytes given, so that paths that are
// not UTF-8 are used as they are. Qt's GUI application (platform plugin,
// fonts) is made for a render only, and is given only the words the table
// knows as Qt's own options (-platform NAME, -reverse): a word that is the
// value of one of the program's options never reaches Qt.
int ProgramMain(int& argc, char** argv);
