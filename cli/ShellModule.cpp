/*
 * Passes the process's own argc and argv to an entry looked up by name at run time, and returns
 * that entry's status unchanged.
 */
#include "cli/ShellModule.h"

#include <cstdio>
#include <string>

#include "cli/ModuleLoader.h"

int RunShellModule(int argc, char** argv) {
    using Entry = int (*)(int, char**);
    std::string failure;
    if (auto entry = reinterpret_cast<Entry>(
            LoadModuleEntry("kartola-shell.so", "KartolaShellMain", failure))) {
        return entry(argc, argv);
    }
    std::fprintf(stderr, "kartola: cannot load the window and printing part: %s\n",
                 failure.c_str());
    return 1;
}
