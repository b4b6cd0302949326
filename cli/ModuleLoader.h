#pragma once

#include <string>

// The program's parts that need libraries a render must not load (the
// window, the rotator's network) are modules beside the program in the
// build tree, and in the library folder of the installation the program
// belongs to.

// The address of `entryName` in the module `moduleName`, loaded now; null
// with the reason in `failure` when it cannot be loaded.
void* LoadModuleEntry(const char* moduleName, const char* entryName, std::string& failure);
