/*
 * Works out from the environment and the file system which settings file is in use, and writes
 * saves to their place. FindSettingsFile settles both the path to read and the path to save in one
 * SettingsFile; SaveSettingsFile follows that record, and SavedSettingsFile gives the record that
 * holds after a save. An empty string stands for "no such folder" and is passed along until a save
 * has to report it. Nothing is cached: the environment is read afresh at each call.
 */
#include "settings/SettingsLocation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "files/FileAccess.h"
#include "files/OutputFile.h"

namespace {

constexpr const char* kOurFolder = "kartola";
constexpr const char* kProfileName = "kartola.ini";
constexpr mode_t kSharedFileMode = 0666;
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;

// A variable the XDG rules let us use: set, and an absolute path.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // An empty value is refused here too, its first character being the zero byte.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// $variable, else $HOME/fallback; empty when neither is absolute.
std::string BaseFolder(const char* variable, const char* homeFallback) {
    std::string folder = AbsoluteVariable(variable);
    if (!folder.empty()) return folder;
    const std::string home = AbsoluteVariable("HOME");
    return home.empty() ? std::string() : home + homeFallback;
}

std::string Inside(const std::string& folder, std::string_view name) {
    // Without this, a missing base folder would turn into "/kartola" at the root.
    if (folder.empty()) return {};
    return (folder.ends_with('/') ? folder : folder + "/") + std::string(name);
}

// Whether anything has the name, even a link to nothing: ./world.loc that
// is a folder or a dangling link is still the file in use, as it always was.
bool HasEntry(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes `folder` and any missing folder above it, each the owner's only,
// as the XDG rules ask of the folders they name.
bool MakePrivateFolders(const std::string& folder, std::string& why) {
    // Starts past the leading slash and tries each longer prefix: "/home", "/home/ann",
    // "/home/ann/.config". When no slash is left, find gives npos, substr takes the whole path,
    // and that round is the last.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        struct stat info {};
        // stat follows links, so a link to a folder will do. A folder already there keeps its
        // permissions.
        if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (slash == std::string::npos) return true;
            continue;
        }
        const bool made = ::mkdir(prefix.c_str(), kPrivateFolderMode) == 0;
        if (!made) {
            // EEXIST means the name is taken, by a plain file for instance; "not a directory"
            // tells the user more.
            why = "cannot make the folder " + prefix + ": " +
                  SystemErrorText(errno == EEXIST ? ENOTDIR : errno);
            return false;
        }
        ::chmod(prefix.c_str(), kPrivateFolderMode);  // whatever the umask takes away
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string ConfigHomeFolder() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }

std::string DataHomeFolder() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }

std::vector<std::string> SiteConfigFolders() {
    std::vector<std::string> folders;
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    const std::string_view list = value != nullptr ? value : "";
    // "/a::b:/c" gives "/a" and "/c": the empty and the relative entry are dropped. After the last
    // entry start is one past the size, which ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        const std::string_view folder = list.substr(start, colon - start);
        if (folder.starts_with('/')) folders.emplace_back(folder);
        start = colon + 1;
    }
    // Also reached when the variable is set but has no absolute entry.
    if (folders.empty()) folders.emplace_back("/etc/xdg");
    return folders;
}

std::string UserSettingsFolder() { return Inside(ConfigHomeFolder(), kOurFolder); }

std::string UserDataFolder() { return Inside(DataHomeFolder(), kOurFolder); }

std::string ProfilePath() { return Inside(ConfigHomeFolder(), kProfileName); }

SettingsFile FindSettingsFile(std::string_view name, const std::string& givenPath,
                              StartPlace start) {
    // Taken without looking whether it exists, so a wrong name shows up when it is read.
    if (!givenPath.empty()) return {SettingsSource::Given, givenPath, givenPath, false};
    const std::string here(name);
    if (HasEntry(here)) return {SettingsSource::CurrentFolder, here, here, false};
    const std::string user = Inside(UserSettingsFolder(), name);
    // A user file that exists is saved back to even after a terminal start; `start` matters only
    // further down.
    if (!user.empty() && HasEntry(user)) return {SettingsSource::UserConfig, user, user, true};
    // Still BuiltIn with an empty readPath, and it stays so unless a site folder has the file.
    SettingsFile file;
    for (const std::string& folder : SiteConfigFolders()) {
        const std::string site = Inside(Inside(folder, kOurFolder), name);
        if (HasEntry(site)) {
            file.source = SettingsSource::SiteDefault;
            file.readPath = site;
            break;
        }
    }
    file.savesIntoUserConfig = start == StartPlace::Desktop;
    // `user` may be empty here; SaveSettingsFile then refuses with a reason.
    file.savePath = file.savesIntoUserConfig ? user : here;
    return file;
}

bool WriteSettingsText(const std::string& path, std::string_view text, std::string& why,
                       bool ownerOnly) {
    OutputFile file;
    const OutputFile::Rules rules{.writeIntoSpecialFiles = false,
                                  .rewriteInPlace = true,
                                  .newFileMode = ownerOnly ? kPrivateFileMode : kSharedFileMode};
    // The steps stop at the first failure, so Commit is reached only once the whole text has been
    // written.
    if (file.Open(path, rules) && file.Write(text.data(), text.size()) && file.Commit()) {
        return true;
    }
    why = file.Error();
    return false;
}

bool SaveSettingsFile(const SettingsFile& file, std::string_view text, std::string& why) {
    if (!file.savesIntoUserConfig) {
        return WriteSettingsText(file.savePath, text, why);
    }
    if (file.savePath.empty()) {
        why = "neither XDG_CONFIG_HOME nor HOME names an absolute folder to keep it in";
        return false;
    }
    // The folder comes first, and the file is not tried if it fails. The cut at the last slash
    // leaves the folder part of the path.
    return MakePrivateFolders(file.savePath.substr(0, file.savePath.rfind('/')), why) &&
           WriteSettingsText(file.savePath, text, why, true);
}

SettingsFile SavedSettingsFile(const SettingsFile& file) {
    SettingsFile saved = file;
    saved.readPath = file.savePath;
    // A file given by name stays Given. A site default, once saved from a terminal start, becomes
    // the current folder's file, so the next read finds the saved copy.
    if (file.source != SettingsSource::Given) {
        saved.source =
            file.savesIntoUserConfig ? SettingsSource::UserConfig : SettingsSource::CurrentFolder;
    }
    return saved;
}

std::string SettingsLookupText() {
    // Keep this in step with the order of the tests in FindSettingsFile.
    return "The settings (world.loc) and the options (world.ini) are read from the\n"
           "first of: --loc FILE (world.loc only); the current folder;\n"
           "$XDG_CONFIG_HOME/kartola (~/.config/kartola); each folder of\n"
           "$XDG_CONFIG_DIRS + /kartola (/etc/xdg/kartola), read only; else the\n"
           "built-in defaults.\n";
}
