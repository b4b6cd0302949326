/*
 * Tries the program's own folder, then the one the build gives relative to it. The first module
 * file that exists decides: if it fails to load or lacks the entry, the later folder is not tried.
 */
#include "cli/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

void* LoadModuleEntry(const char* moduleName, const char* entryName, std::string& failure) {
    const std::filesystem::path programFolder = ProgramFolder();
    for (const std::filesystem::path& folder :
         {programFolder, programFolder / KARTOLA_MODULE_DIR_FROM_PROGRAM}) {
        const std::filesystem::path path = folder / moduleName;
        if (!std::filesystem::exists(path)) continue;
        // The handle is not closed, since the returned address is good only while the module stays
        // loaded.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            failure = dlerror();
            return nullptr;
        }
        if (void* entry = dlsym(module, entryName)) return entry;
        failure = dlerror();
        return nullptr;
    }
    failure = std::string(moduleName) + " is not installed";
    return nullptr;
}
