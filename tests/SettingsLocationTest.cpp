/*
 * Checks where the map settings are read from and where they are saved, with real files in a
 * temporary folder. The SettingsHome fixture makes that folder, moves the process into it, points
 * HOME and the XDG variables at it and puts everything back afterwards. FindSettingsFile turns the
 * files present and the kind of start into a read path and a save path, which a table of cases
 * checks. Other tests go on through SaveSettingsFile and look at the bytes, modes and missing
 * files it leaves. Current folder and environment belong to the whole process, so these tests
 * cannot run side by side in threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "settings/MapSettings.h"
#include "settings/SettingsLocation.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so an empty result does not
// show that the file exists.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    // Folders made here get the usual mode from the umask, not the private 0700 that a save gives
    // to folders it makes.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The permission bits with the set-id and sticky bits, or 0 when the path cannot be looked up.
// stat follows links, so for a link this is the target's mode.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// An environment variable set for one test and put back after it.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value)
        : m_name(std::move(name)) {
        // Copied into a string before Set runs, because the pointer from getenv may no longer hold
        // after setenv.
        if (const char* old = std::getenv(m_name.c_str())) m_old = old;
        Set(value);
    }
    ~ScopedVariable() { Set(m_old); }
    // A copy would put the old value back a second time, at some later moment.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // nullopt removes the variable while an empty string leaves it set but empty; the tests tell
    // the two apart.
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    // nullopt when the variable was not set, so that it is unset again at the end.
    std::optional<std::string> m_old;
};

// A home of its own with the XDG folders in it, and a current folder (the
// one a menu start is in) inside the home: HOME/work.
class SettingsHome : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique ending over the X's, so this has to be an array that can be
        // changed.
        char pattern[] = "/tmp/kartola-xdg-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Makes the home folder along the way. The config and site folders are left out on purpose
        // of the tests that check whether a save makes them.
        fs::create_directories(Work());
        // Taken before the move, or TearDown could not lead back.
        m_oldFolder = fs::current_path();
        fs::current_path(Work());
        SetVariable("HOME", Home().string());
        SetVariable("XDG_CONFIG_HOME", Config().string());
        // The first folder in the list does not exist, so a site file is found only by a search
        // that goes on to the next one.
        SetVariable("XDG_CONFIG_DIRS", (m_root / "no-site").string() + ":" + Site().string());
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted, and clearing the map runs the
        // destructors that put the variables back.
        fs::current_path(m_oldFolder);
        m_variables.clear();
        fs::remove_all(m_root);
    }

    // Sets a variable for the rest of the test (unset for nullopt).
    void SetVariable(const std::string& name, const std::optional<std::string>& value) {
        m_variables.erase(name);  // the value before the test comes back first
        // Without the erase the new object would be built first and the old one destroyed after
        // it, and that destructor would put the earlier value over the one just set.
        m_variables[name] = std::make_unique<ScopedVariable>(name, value);
    }

    fs::path Home() const { return m_root / "home"; }
    fs::path Work() const { return Home() / "work"; }
    fs::path Config() const { return m_root / "config"; }
    fs::path Site() const { return m_root / "site"; }
    // The absolute path of the file that a lookup names as plain world.loc.
    fs::path Here() const { return Work() / "world.loc"; }
    fs::path User() const { return Config() / "kartola" / "world.loc"; }
    fs::path SiteFile() const { return Site() / "kartola" / "world.loc"; }
    fs::path Given() const { return m_root / "given.loc"; }

    fs::path m_root;
    fs::path m_oldFolder;

private:
    // One entry for each name, so each variable has a single old value to go back to.
    std::map<std::string, std::unique_ptr<ScopedVariable>> m_variables;
};

// Names for the expected paths, since the real ones contain a temporary folder not known when the
// table is built.
enum Place { kNone, kGiven, kHere, kUser, kSite };

struct LookupCase {
    const char* name;
    // Which files exist before the lookup; given also decides whether a path is passed to it.
    bool here, user, site, given;
    StartPlace start;
    SettingsSource source;
    Place read;
    Place save;
};

// SettingsHome is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test.
class SettingsLookup : public SettingsHome, public testing::WithParamInterface<LookupCase> {
protected:
    std::string PathOf(Place place) const {
        switch (place) {
            case kNone:
                return "";
            case kGiven:
                return Given().string();
            case kHere:
                // Relative, as FindSettingsFile returns it for the current folder.
                return "world.loc";
            case kUser:
                return User().string();
            case kSite:
                return SiteFile().string();
        }
        return "";
    }
};

constexpr StartPlace kTerminal = StartPlace::Terminal;
constexpr StartPlace kDesktop = StartPlace::Desktop;

// The order is given path, current folder, user config, site default. A file that is found is also
// where a save goes, except for the site default: then, as when there is no file, a terminal start
// saves in the current folder and a desktop start in the user config.
const LookupCase kLookupCases[] = {
    {"none_from_a_terminal", false, false, false, false, kTerminal, SettingsSource::BuiltIn, kNone,
     kHere},
    {"none_from_the_desktop", false, false, false, false, kDesktop, SettingsSource::BuiltIn, kNone,
     kUser},
    {"current_folder_first", true, true, true, false, kDesktop, SettingsSource::CurrentFolder,
     kHere, kHere},
    {"user_config_before_site", false, true, true, false, kTerminal, SettingsSource::UserConfig,
     kUser, kUser},
    {"site_default_from_a_terminal", false, false, true, false, kTerminal,
     SettingsSource::SiteDefault, kSite, kHere},
    {"site_default_from_the_desktop", false, false, true, false, kDesktop,
     SettingsSource::SiteDefault, kSite, kUser},
    {"given_beats_all", true, true, true, true, kDesktop, SettingsSource::Given, kGiven, kGiven},
    {"given_that_does_not_exist", false, false, false, true, kTerminal, SettingsSource::Given,
     kGiven, kGiven},
};

TEST_P(SettingsLookup, FindsTheFirstFileAndSavesWhereItMay) {
    const LookupCase& c = GetParam();
    if (c.here) WriteText(Here(), "here\n");
    if (c.user) WriteText(User(), "user\n");
    if (c.site) WriteText(SiteFile(), "site\n");
    if (c.given) WriteText(Given(), "given\n");
    // An empty path means that none was given.
    const SettingsFile file =
        FindSettingsFile(kMapSettingsName, c.given ? Given().string() : "", c.start);
    EXPECT_EQ(file.source, c.source);
    EXPECT_EQ(file.readPath, PathOf(c.read));
    EXPECT_EQ(file.savePath, PathOf(c.save));
    // True for a user file that was found as well as for a first save from the desktop.
    EXPECT_EQ(file.savesIntoUserConfig, c.save == kUser);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLookup, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<LookupCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(SettingsHome, DesktopSaveMakesAPrivateFolderAndFileAndNothingInHome) {
    MapSettings settings;
    settings.SetText(settings.m_szLocation, "Lab 3");
    const SettingsFile file = FindSettingsFile(kMapSettingsName, "", StartPlace::Desktop);
    std::string why;
    ASSERT_TRUE(SaveSettingsFile(file, settings.ToFileText(), why)) << why;
    EXPECT_EQ(FileText(User()), settings.ToFileText());
    // A new file can be read by its owner alone.
    EXPECT_EQ(ModeOf(User()), 0600u);
    EXPECT_EQ(ModeOf(User().parent_path()), 0700u);
    EXPECT_EQ(ModeOf(Config()), 0700u);  // it did not exist either
    EXPECT_FALSE(fs::exists(Here()));
    EXPECT_FALSE(fs::exists(Home() / "world.loc"));

    // The next start, from the menu or a terminal in another folder, reads it.
    const SettingsFile next = FindSettingsFile(kMapSettingsName, "", StartPlace::Terminal);
    EXPECT_EQ(next.source, SettingsSource::UserConfig);
    // SavedSettingsFile tells where the settings are read from after a save, and must agree with a
    // new search.
    EXPECT_EQ(SavedSettingsFile(file).readPath, next.readPath);
    MapSettings read;
    read.Load(next.readPath);
    EXPECT_EQ(read, settings);
}

TEST_F(SettingsHome, CurrentFolderFileIsReadAndWrittenAsBefore) {
    // LF line breaks and a mode of its own: a save writes the record as
    // MapSettings::Save always has, CR LF, and keeps the mode.
    const std::string old = "Home\n10N\n20E\n5000\n0\n1\n0\n1\n0\n1\n1\n";
    WriteText(Here(), old);
    // 0640 is neither the 0600 of a newly saved file nor the common 0644, so a mode that was
    // replaced would show.
    fs::permissions(Here(), fs::perms(0640));
    const SettingsFile file = FindSettingsFile(kMapSettingsName, "", StartPlace::Desktop);
    MapSettings settings;
    settings.Load(file.readPath);
    EXPECT_STREQ(settings.m_szLocation, "Home");
    std::string why;
    ASSERT_TRUE(SaveSettingsFile(file, settings.ToFileText(), why)) << why;
    // MapSettings::Save itself writes the reference from what was just saved; equal bytes show
    // that both ways of saving use one format.
    MapSettings reference;
    reference.Load(file.readPath);
    ASSERT_TRUE(reference.Save((m_root / "reference.loc").string()));
    EXPECT_EQ(FileText(Here()), FileText(m_root / "reference.loc"));
    EXPECT_EQ(ModeOf(Here()), 0640u);
    // Even from the desktop, a file found in the current folder must not bring a config folder
    // into being.
    EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(SettingsHome, SiteDefaultIsReadAndNeverWritten) {
    WriteText(SiteFile(), "School\n51N\n1W\n9000\n");
    const std::pair<StartPlace, fs::path> starts[] = {{StartPlace::Terminal, Here()},
                                                      {StartPlace::Desktop, User()}};
    for (const auto& [start, savedTo] : starts) {
        const SettingsFile file = FindSettingsFile(kMapSettingsName, "", start);
        MapSettings settings;
        settings.Load(file.readPath);
        EXPECT_STREQ(settings.m_szLocation, "School");
        std::string why;
        ASSERT_TRUE(SaveSettingsFile(file, settings.ToFileText(), why)) << why;
        EXPECT_EQ(FileText(SiteFile()), "School\n51N\n1W\n9000\n");
        EXPECT_EQ(FileText(savedTo), settings.ToFileText());
        // Otherwise the file saved by the terminal start would be found before the site default in
        // the next round.
        fs::remove(savedTo);
    }
}

TEST_F(SettingsHome, RelativeOrEmptyVariablesAreIgnored) {
    for (const char* value : {"", "relative/config", "."}) {
        SetVariable("XDG_CONFIG_HOME", value);
        SetVariable("XDG_DATA_HOME", value);
        // A value that is not an absolute path counts as not set, and the folder under HOME takes
        // its place.
        EXPECT_EQ(ConfigHomeFolder(), (Home() / ".config").string()) << '"' << value << '"';
        EXPECT_EQ(DataHomeFolder(), (Home() / ".local/share").string()) << '"' << value << '"';
    }
    SetVariable("XDG_CONFIG_DIRS", ":relative::/abs/one:/abs/two/");
    // The absolute entries stay, in their order and as written, down to the slash at the end of
    // the second.
    EXPECT_EQ(SiteConfigFolders(), (std::vector<std::string>{"/abs/one", "/abs/two/"}));
    for (const char* value : {"", "relative:also/relative"}) {
        SetVariable("XDG_CONFIG_DIRS", value);
        // With no absolute entry left, the standard's default folder is used.
        EXPECT_EQ(SiteConfigFolders(), std::vector<std::string>{"/etc/xdg"});
    }
    SetVariable("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ProfilePath(), (Home() / ".config/kartola.ini").string());
    // XDG_DATA_HOME still holds "." from the loop above, so this path too rests on a value that is
    // ignored.
    EXPECT_EQ(UserDataFolder(), (Home() / ".local/share/kartola").string());
}

TEST_F(SettingsHome, DesktopSaveWithoutAConfigFolderSaysWhyAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* why;
    };
    // Made by the first case and kept for the later ones.
    const fs::path file = m_root / "a-file";
    const Case cases[] = {
        {"config home is a file",
         [&] {
             WriteText(file, "x");
             SetVariable("XDG_CONFIG_HOME", file.string());
         },
         "cannot make the folder"},
        {"our folder is a file", [&] { WriteText(Config() / "kartola", "x"); }, "Not a directory"},
        {"no home at all",
         [&] {
             SetVariable("XDG_CONFIG_HOME", std::nullopt);
             // A relative HOME is no home, which leaves no place for the config folder.
             SetVariable("HOME", "relative");
         },
         "neither XDG_CONFIG_HOME nor HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: no config folder, and both variables as SetUp left
        // them.
        fs::remove_all(Config());
        SetVariable("XDG_CONFIG_HOME", Config().string());
        SetVariable("HOME", Home().string());
        c.arrange();
        const SettingsFile found = FindSettingsFile(kMapSettingsName, "", StartPlace::Desktop);
        std::string why;
        EXPECT_FALSE(SaveSettingsFile(found, MapSettings().ToFileText(), why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(fs::exists(Here()));
        // Once the file exists it must still hold its x: a save may not write over the file that
        // stands in its way.
        EXPECT_EQ(FileText(file), fs::exists(file) ? "x" : "");
    }
}

TEST_F(SettingsHome, DesktopSaveRefusesAnotherUsersLinkInOurFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    fs::create_directories(User().parent_path());
    const fs::path victim = m_root / "victim";
    WriteText(victim, "theirs\n");
    fs::create_symlink(victim, User());
    constexpr uid_t kNobody = 65534;
    // lchown changes the owner of the link itself, where chown would follow it to the target. The
    // number needs no account behind it.
    ASSERT_EQ(::lchown(User().c_str(), kNobody, kNobody), 0);
    const SettingsFile file = FindSettingsFile(kMapSettingsName, "", StartPlace::Desktop);
    std::string why;
    EXPECT_FALSE(SaveSettingsFile(file, MapSettings().ToFileText(), why));
    EXPECT_NE(why.find("another user"), std::string::npos) << why;
    EXPECT_EQ(FileText(victim), "theirs\n");
}

}  // namespace
