#include "cli/ShellModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kModuleName = "kartola-shell.so";
constexpr const char* kEntryName = "KartolaShellMain";

std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

int RunShellModule(int argc, char** argv) {
    using Entry = int (*)(int, char**);
    std::string failure;
    const std::filesystem::path programFolder = ProgramFolder();
    for (const std::filesystem::path& folder :
         {programFolder, programFolder / KARTOLA_MODULE_DIR_FROM_PROGRAM}) {
        const std::filesystem::path path = folder / kModuleName;
        if (!std::filesystem::exists(path)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            failure = dlerror();
            break;
        }
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName)))
            return entry(argc, argv);
        failure = dlerror();
        break;
    }
    if (failure.empty()) failure = std::string(kModuleName) + " is not installed";
    std::fprintf(stderr, "kartola: cannot load the window and printing part: %s\n",
                 failure.c_str());
    return 1;
}
