#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the program's own files live, by the XDG base directory rules, and
// which of them is in use: world.loc (the map settings), world.ini (the
// options) and the profile. Paths are bytes, used as given.

// How the program was started. The desktop menu starts us in the home
// folder, which is no place for a settings file of ours: its entry passes
// --desktop, and such a start saves into the user's config folder.
enum class StartPlace { Terminal, Desktop };

inline constexpr const char* kMapSettingsName = "world.loc";
inline constexpr const char* kOptionsName = "world.ini";

// The user's config folder: $XDG_CONFIG_HOME, else $HOME/.config. A
// variable that is unset, empty or relative counts as not set, as the XDG
// rules say; empty when neither names an absolute folder.
std::string ConfigHomeFolder();
// The site-wide config folders, most important first: $XDG_CONFIG_DIRS
// (relative and empty entries left out), else /etc/xdg.
std::vector<std::string> SiteConfigFolders();
// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share; empty
// when neither names an absolute folder.
std::string DataHomeFolder();

// Our folder in the user's config folder, and in the user's data folder;
// empty when there is none.
std::string UserSettingsFolder();
std::string UserDataFolder();

// The profile, which keeps the window's state between runs (not drawing
// options): kartola.ini in the user's config folder; empty when there is
// none.
std::string ProfilePath();

enum class SettingsSource {
    Given,          // named on the command line (--loc FILE)
    CurrentFolder,  // ./world.loc
    UserConfig,     // $XDG_CONFIG_HOME/kartola/world.loc
    SiteDefault,    // a folder of $XDG_CONFIG_DIRS: read, never written
    BuiltIn,        // no file: the built-in defaults
};

// A settings file: the one read, and where a save of it goes.
struct SettingsFile {
    SettingsSource source = SettingsSource::BuiltIn;
    std::string readPath;  // empty for the built-in defaults
    // Back to the file read, unless it is a site default or there is none:
    // then into the user's config folder after a desktop start, else into
    // the current folder. Empty when the config folder is wanted but the
    // environment names none.
    std::string savePath;
    // The save goes into our folder in the user's config folder: it is made
    // (owner only) when missing, and a new file there is the owner's only.
    bool savesIntoUserConfig = false;
};

// The file `name` (world.loc, world.ini) in use: `givenPath` when not
// empty, else the first of ./name, the user's config folder and the site
// folders that has an entry of that name (even one that cannot be read, so
// that it is said rather than passed over), else the built-in defaults.
SettingsFile FindSettingsFile(std::string_view name, const std::string& givenPath,
                              StartPlace start);

// Writes `text` where `file` saves, whole or not at all, by the rules of
// MapSettings::Save; makes our config folder first when it is missing.
// False, with nothing written, and the reason in `why` (which names the
// folder when it is the folder that cannot be made).
bool SaveSettingsFile(const SettingsFile& file, std::string_view text, std::string& why);

// Writes `text` to `path` by the rules of MapSettings::Save. A new file is
// the owner's only when `ownerOnly`, else made as any file of the user's
// (0666 less the umask); a file replaced keeps its permissions.
bool WriteSettingsText(const std::string& path, std::string_view text, std::string& why,
                       bool ownerOnly = false);

// The file in use once `file` has been saved: the one written.
SettingsFile SavedSettingsFile(const SettingsFile& file);

// The lookup order, for --help: a few lines, each ending in a line break.
std::string SettingsLookupText();
