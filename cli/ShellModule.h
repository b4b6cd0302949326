#pragma once

// The window and the printing commands live in a module of their own,
// kartola-shell.so, beside the program in the build tree and in the
// library folder of the installation the program belongs to, so that
// headless renders never load the widgets and print support libraries.

// The module's entry: the program's own main, for the window and printing.
extern "C" int KartolaShellMain(int argc, char** argv);

// Loads the module and runs the command line through it: the window, or a
// printing command. Returns the exit status; when the module cannot be
// loaded, says so on stderr and returns 1.
int RunShellModule(int argc, char** argv);
