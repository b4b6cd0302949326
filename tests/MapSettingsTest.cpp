/*
 * Checks the settings record on its way to disk and back: its defaults, the text it is written as,
 * the rules by which a text is read, and what Load and Save do when the path is missing, a link, a
 * pipe, a device, not writable or on a full file system. The format tests work on strings alone,
 * while most file tests use a fresh folder under /tmp that the fixture makes and removes. Saved
 * files are compared with ToFileText, so the exact text is spelled out in one format test only.
 * Cases that need root, another user, a device node or a mount skip themselves where they cannot
 * run.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/MapSettings.h"

namespace {

namespace fs = std::filesystem;

// Reads into a fresh record, so an integer the text does not reach shows its default, while a text
// it does not reach comes out empty.
MapSettings ReadText(const std::string& text) {
    MapSettings settings;
    std::istringstream in(text);
    settings.Read(in);
    return settings;
}

// A file that cannot be opened gives an empty string, so a comparison with the expected contents
// fails without an exception.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an empty folder of its own, so that tests can count its entries to prove that
// Save left no temporary file behind.
class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kartola-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        // One test takes away the owner's right to write here. Unless it is given back first,
        // remove_all cannot delete the entries for an ordinary user.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    fs::path m_folder;
};

TEST(MapSettingsDefaults, AreTheHomeSiteWithEveryLayer) {
    MapSettings settings;
    settings.Load("/nonexistent/world.loc");
    EXPECT_EQ(settings.m_nMapType, MAPTYPE_GREATCIRCLE);
    for (int flag : {settings.m_bThickLines, settings.m_bContinents, settings.m_bLakes,
                     settings.m_bBorders, settings.m_bDegrees, settings.m_bRedLettering}) {
        EXPECT_EQ(flag, 1);
    }
    EXPECT_STREQ(settings.m_szRadius, "16200.0");
    EXPECT_STREQ(settings.m_szLocation, DefaultHome::kLocation);
    EXPECT_STREQ(settings.m_szLatitude, DefaultHome::kLatitude);
    EXPECT_STREQ(settings.m_szLongitude, DefaultHome::kLongitude);
    EXPECT_FALSE(fs::exists("/nonexistent/world.loc"));
}

// File order is the four texts, then red lettering, continents, borders, lakes, degrees, thick
// lines and map type. The flags alternate 1 and 0 in that order, so swapping two neighbours
// changes the text.
TEST(MapSettingsFile, IsElevenCrLfLinesInFileOrder) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szLocation, "Home");
    MapSettings::SetText(settings.m_szLatitude, "45:15N");
    MapSettings::SetText(settings.m_szLongitude, "120:30W");
    MapSettings::SetText(settings.m_szRadius, "5000");
    settings.m_bRedLettering = 1;
    settings.m_bContinents = 0;
    settings.m_bBorders = 1;
    settings.m_bLakes = 0;
    settings.m_bDegrees = 1;
    settings.m_bThickLines = 0;
    // Not a known map type, yet it is written as it stands: the file keeps the integer, and only
    // the request made from it decides what it means.
    settings.m_nMapType = -7;
    EXPECT_EQ(settings.ToFileText(),
              "Home\r\n45:15N\r\n120:30W\r\n5000\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n-7\r\n");
}

TEST(MapSettingsFile, RoundTripsFullLengthTextsAndAnyFlags) {
    MapSettings settings;
    // 49 characters fill the location and 39 each of the other texts. The reader then stops
    // because the field is full, not because the line ended, and must still take the line break
    // that follows.
    MapSettings::SetText(settings.m_szLocation, std::string(49, 'L'));
    MapSettings::SetText(settings.m_szLatitude, std::string(39, 'a'));
    MapSettings::SetText(settings.m_szLongitude, std::string(39, 'o'));
    MapSettings::SetText(settings.m_szRadius, std::string(39, '9'));
    // Flags are kept as integers and not folded to 1. INT_MIN is the hard one: its magnitude,
    // 2147483648, does not fit an int, so a reader that builds the number first and negates it
    // afterwards would overflow.
    settings.m_bRedLettering = 5;
    settings.m_bContinents = 0;
    settings.m_bBorders = -3;
    settings.m_bLakes = INT_MAX;
    settings.m_bDegrees = INT_MIN;
    settings.m_bThickLines = 0;
    settings.m_nMapType = 7;
    EXPECT_EQ(ReadText(settings.ToFileText()), settings);
}

// One text for Read and the record it must give. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct LoadCase {
    const char* name;
    std::string text;
    const char* location;
    const char* latitude;
    const char* longitude;
    const char* radius;
    // red, continents, borders, lakes, degrees, thick, map type
    int integers[7];
};

class MapSettingsLoad : public testing::TestWithParam<LoadCase> {};

// The four texts are read by line, the integers by token, split at any white space and with C
// prefixes: 010 is 8 and 0x10 is 16. A token ends where its digits stop fitting, so "08 9" gives 0
// and then 8. A token that is no number stores 0 and ends the reading, an overflowing one stores
// INT_MAX and ends it too, and later fields keep their defaults: "red" gives 0, 1, 1, 1, 1, 1, 0.
// The end of the text stores nothing, so the next field keeps its default.
TEST_P(MapSettingsLoad, ReadsByTheLineAndTokenRules) {
    const LoadCase& c = GetParam();
    const MapSettings s = ReadText(c.text);
    EXPECT_STREQ(s.m_szLocation, c.location);
    EXPECT_STREQ(s.m_szLatitude, c.latitude);
    EXPECT_STREQ(s.m_szLongitude, c.longitude);
    EXPECT_STREQ(s.m_szRadius, c.radius);
    // Same order as in the file and in LoadCase::integers, which is not the order in which a
    // reader might list the layers: borders come before lakes.
    const int read[7] = {s.m_bRedLettering, s.m_bContinents, s.m_bBorders, s.m_bLakes,
                         s.m_bDegrees,      s.m_bThickLines, s.m_nMapType};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read[i], c.integers[i]) << "integer " << i;
}

// Builds texts at the limits of the fields. A character too many is not dropped but begins the
// next field: 49 x's and a y make "y" the latitude, "1N" the longitude and "2E" the radius, so red
// lettering becomes 3 and the final 1 is not read at all. The parentheses matter, since braces
// would mean a list of characters.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Unset integers keep their defaults: 1 for every flag, 0 for the map type.
INSTANTIATE_TEST_SUITE_P(
    Table, MapSettingsLoad,
    testing::Values(
        LoadCase{"CrLf",
                 "Loc\r\n1N\r\n2E\r\n300\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n",
                 "Loc",
                 "1N",
                 "2E",
                 "300",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"LfOnly",
                 "Loc\n1N\n2E\n300\n0\n0\n0\n0\n0\n0\n1\n",
                 "Loc",
                 "1N",
                 "2E",
                 "300",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"IntegersOnOneLine",
                 "Loc\n1N\n2E\n300\n0 0\t0 0 0 0 1",
                 "Loc",
                 "1N",
                 "2E",
                 "300",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"OctalAndHex",
                 "L\n1\n2\n3\n010 0x10 0X1f -0x2 +7 08 9\n",
                 "L",
                 "1",
                 "2",
                 "3",
                 {8, 16, 31, -2, 7, 0, 8}},
        LoadCase{"Empty", "", "", "", "", "", {1, 1, 1, 1, 1, 1, 0}},
        LoadCase{
            "TextsOnly", "Loc\n1N\n2E\n300\n", "Loc", "1N", "2E", "300", {1, 1, 1, 1, 1, 1, 0}},
        LoadCase{"LastLineWithoutBreak",
                 "Loc\n1N\n2E\n300",
                 "Loc",
                 "1N",
                 "2E",
                 "300",
                 {1, 1, 1, 1, 1, 1, 0}},
        LoadCase{"WordForRedLettering",
                 "L\n1\n2\n3\nred\n0\n0\n0\n0\n0\n1\n",
                 "L",
                 "1",
                 "2",
                 "3",
                 {0, 1, 1, 1, 1, 1, 0}},
        LoadCase{
            "SignWithoutDigits", "L\n1\n2\n3\n0\n- 5\n", "L", "1", "2", "3", {0, 0, 1, 1, 1, 1, 0}},
        LoadCase{"EmptyLatitudeLine",
                 "Loc\n\n2E\n300\n0\n0\n0\n0\n0\n0\n1\n",
                 "Loc",
                 "",
                 "2E",
                 "300",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"LoneCrStaysInText",
                 "Lo\rc\n1\n2\n3\n0\n",
                 "Lo\rc",
                 "1",
                 "2",
                 "3",
                 {0, 1, 1, 1, 1, 1, 0}},
        LoadCase{"IntegerOverflowSaturatesAndFails",
                 "L\n1\n2\n3\n0 99999999999 0\n",
                 "L",
                 "1",
                 "2",
                 "3",
                 {0, INT_MAX, 1, 1, 1, 1, 0}},
        LoadCase{"NumberAtEndOfFileIsReadThenStops",
                 "L\n1\n2\n3\n0 0",
                 "L",
                 "1",
                 "2",
                 "3",
                 {0, 0, 1, 1, 1, 1, 0}},
        LoadCase{"Location48ReadWhole",
                 Repeat('x', 48) + "\n1N\n2E\n3\n0\n0\n0\n0\n0\n0\n1\n",
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                 "1N",
                 "2E",
                 "3",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"Location49FillsFieldAndKeepsItsLineBreak",
                 Repeat('x', 49) + "\r\n1N\n2E\n3\n0\n0\n0\n0\n0\n0\n1\n",
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                 "1N",
                 "2E",
                 "3",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"Location50ShiftsEveryLaterField",
                 Repeat('x', 49) + "y\n1N\n2E\n3\n0\n0\n0\n0\n0\n0\n1\n",
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                 "y",
                 "1N",
                 "2E",
                 {3, 0, 0, 0, 0, 0, 0}},
        LoadCase{"Latitude40ShiftsTheRest",
                 "L\n" + Repeat('4', 39) + "N\n2E\n3\n0\n0\n0\n0\n0\n0\n1\n",
                 "L",
                 "444444444444444444444444444444444444444",
                 "N",
                 "2E",
                 {3, 0, 0, 0, 0, 0, 0}},
        LoadCase{"Radius39ReadWhole",
                 "L\n1\n2\n" + Repeat('9', 39) + "\n0\n0\n0\n0\n0\n0\n1\n",
                 "L",
                 "1",
                 "2",
                 "999999999999999999999999999999999999999",
                 {0, 0, 0, 0, 0, 0, 1}},
        LoadCase{"Radius40LeavesItsLastCharacterAsRedLettering",
                 "L\n1\n2\n" + Repeat('9', 39) + "7\n0\n0\n0\n0\n0\n0\n1\n",
                 "L",
                 "1",
                 "2",
                 "999999999999999999999999999999999999999",
                 {7, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.name); });

TEST_F(TempFolder, LoadOfMissingFileGivesDefaultsAndCreatesNothing) {
    MapSettings settings;
    // Load has to reset a record already in use; without this change, a Load that did nothing
    // would pass.
    MapSettings::SetText(settings.m_szLocation, "changed");
    settings.Load((m_folder / "world.loc").string());
    EXPECT_EQ(settings, MapSettings());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(TempFolder, SaveThenLoadGivesTheSameRecord) {
    MapSettings saved;
    // A text, the map type and a flag leave their defaults, because a Load that quietly fell back
    // to defaults would otherwise look like a round trip.
    MapSettings::SetText(saved.m_szLocation, "Sydney");
    MapSettings::SetText(saved.m_szLatitude, "33:52S");
    saved.m_nMapType = MAPTYPE_MERCATOR;
    saved.m_bLakes = 0;
    const fs::path path = m_folder / "world.loc";
    ASSERT_TRUE(saved.Save(path.string()));
    MapSettings loaded;
    loaded.Load(path.string());
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(FileText(path), saved.ToFileText());
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, SaveKeepsTheFilesPermissions) {
    const fs::path path = m_folder / "world.loc";
    std::ofstream(path) << "old\n";
    // Mode 0640 is neither the 0600 of mkstemp nor the 0644 a new file gets under the common umask
    // 022, so a Save that puts a new file in place without carrying the mode over fails here.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(MapSettings().Save(path.string()));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TempFolder, SaveThroughALinkReplacesTheLinkedFile) {
    const fs::path target = m_folder / "real.loc";
    const fs::path link = m_folder / "world.loc";
    std::ofstream(target) << "old\n";
    fs::create_symlink(target, link);
    // Renaming a new file onto the link's own name would replace the link and leave real.loc old,
    // so both the link and its target are checked.
    ASSERT_TRUE(MapSettings().Save(link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileText(target), MapSettings().ToFileText());
}

TEST_F(TempFolder, SaveOverAFolderFailsAndLeavesItAlone) {
    const fs::path path = m_folder / "world.loc";
    fs::create_directory(path);
    EXPECT_FALSE(MapSettings().Save(path.string()));
    EXPECT_TRUE(fs::is_directory(path));
    // The count is 1 for the folder world.loc itself; a temporary file left after the failed Save
    // would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, SaveIntoAMissingFolderFails) {
    // Save does not create the parent folder; its absence is an ordinary failure reported by the
    // result.
    EXPECT_FALSE(MapSettings().Save((m_folder / "missing" / "world.loc").string()));
}

TEST_F(TempFolder, SaveInAReadOnlyFolderRewritesAWritableFileInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path path = m_folder / "world.loc";
    std::ofstream(path) << "old\n";
    // Without the write right no new file can be made beside the old one, but the old one can
    // still be opened and rewritten. The execute right stays because reaching a file by its path
    // needs it.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    MapSettings saved;
    MapSettings::SetText(saved.m_szLocation, "In place");
    EXPECT_TRUE(saved.Save(path.string()));
    EXPECT_EQ(FileText(path), saved.ToFileText());
}

TEST_F(TempFolder, LoadOfAFileThatCannotBeReadGivesTheDefaultsAndSaysWhy) {
    const fs::path folder = m_folder / "folder.loc";
    fs::create_directory(folder);
    const fs::path pipe = m_folder / "pipe.loc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The rows fail at different stages. The folder and the pipe are refused for their type, and
    // the pipe must be refused before an open that waits for a writer. /proc/self/mem passes as a
    // regular file and fails only when it is read, so a check of the type alone is not enough.
    struct Case {
        std::string path;
        std::string why;
    };
    // Before, the folder and /proc/self/mem ended the program with an uncaught
    // stream exception and the pipe waited for ever for a writer.
    for (const Case& c :
         {Case{folder.string(), "is a folder"}, Case{pipe.string(), "is not a regular file"},
          Case{"/proc/self/mem", "cannot be read: Input/output error"}}) {
        MapSettings settings;
        MapSettings::SetText(settings.m_szLocation, "changed");
        std::string why;
        EXPECT_EQ(settings.Load(c.path, why), MapSettings::LoadResult::Unreadable) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(settings, MapSettings()) << c.path;
    }
    // The two remaining outcomes. A path that is not there is Missing and not Unreadable; what why
    // holds is not checked for either.
    std::string why;
    MapSettings settings;
    EXPECT_EQ(settings.Load((m_folder / "missing.loc").string(), why),
              MapSettings::LoadResult::Missing);
    // The path is joined from adjacent literals, so KARTOLA_TEST_DATA must be a string literal and
    // not an expression.
    EXPECT_EQ(settings.Load(KARTOLA_TEST_DATA "/plate.loc", why), MapSettings::LoadResult::Read);
}

TEST_F(TempFolder, SaveNeverTurnsAPipeIntoAFile) {
    const fs::path path = m_folder / "world.loc";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string why;
    // Two wrong ways are excluded: opening the pipe for writing could wait for a reader, and
    // renaming a new file onto it would destroy it.
    EXPECT_FALSE(MapSettings().Save(path.string(), why));
    EXPECT_EQ(why, "is not a regular file");
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, SaveThroughALinkToAPipeOrToNothingWritesNothing) {
    const fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& target : {pipe, m_folder / "nothing"}) {
        const fs::path link = m_folder / "world.loc";
        // Clears the link of the previous round, since create_symlink throws if the name exists.
        // remove takes the link itself and not its target, so the pipe survives for the check
        // after the loop.
        fs::remove(link);
        fs::create_symlink(target, link);
        std::string why;
        EXPECT_FALSE(MapSettings().Save(link.string(), why)) << target;
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(fs::is_symlink(link));
        // Opening a dangling link with the right to create would make the file it points to, so
        // the target must still be absent.
        EXPECT_FALSE(fs::exists(m_folder / "nothing"));
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(TempFolder, SaveRefusesALinkPlantedByAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path target = m_folder / "precious";
    std::ofstream(target) << "precious\n";
    const fs::path link = m_folder / "world.loc";
    fs::create_symlink(target, link);
    constexpr uid_t kNobody = 65534;
    // lchown changes the owner of the link itself. chown would follow it and hand over the target,
    // leaving a link that belongs to root and a test that proves nothing.
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    std::string why;
    // Root may write to the target whatever its mode, so the refusal has to come from Save
    // comparing owners and not from the system denying access.
    EXPECT_FALSE(MapSettings().Save(link.string(), why));
    EXPECT_EQ(why, "is a link that belongs to another user");
    EXPECT_EQ(FileText(target), "precious\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

// Our own link into a shared folder, where another user's link waits.
TEST_F(TempFolder, SaveRefusesAChainWithAnotherUsersLinkInIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path target = m_folder / "notes.txt";
    std::ofstream(target) << "precious\n";
    fs::create_directory(m_folder / "shared");
    fs::create_symlink(target, m_folder / "shared" / "team.loc");
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::lchown((m_folder / "shared" / "team.loc").c_str(), kNobody, kNobody), 0);
    const fs::path link = m_folder / "world.loc";
    // The chain is world.loc (root's), shared/team.loc (the other user's), notes.txt. A check of
    // the first link alone would let it through, so Save must look at each link on the way.
    fs::create_symlink(m_folder / "shared" / "team.loc", link);
    std::string why;
    EXPECT_FALSE(MapSettings().Save(link.string(), why));
    EXPECT_EQ(why, "is a link that belongs to another user");
    EXPECT_EQ(FileText(target), "precious\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(TempFolder, SaveNeverTurnsADeviceIntoAFile) {
    const fs::path path = m_folder / "world.loc";
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {  // as /dev/null
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    }
    // A null device accepts and discards what is written, so writing straight to it would report a
    // success with nothing saved, and a rename would replace the node with a file.
    EXPECT_FALSE(MapSettings().Save(path.string()));
    EXPECT_TRUE(fs::is_character_file(path));
}

// Root writes into any folder, so as root the case is played by another
// user in a child process: a folder it cannot write, holding its own file.
TEST_F(TempFolder, SaveAsAnotherUserInAFolderItCannotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kNobody = 65534;
    const fs::path path = m_folder / "world.loc";
    const fs::path notTheirs = m_folder / "other.loc";
    std::ofstream(path) << "old\n";
    std::ofstream(notTheirs) << "old\n";
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    // Mode 0705: the other user may list and enter the folder but not create, rename or delete in
    // it, so Save can only rewrite a file in place. That works for world.loc, which the user owns,
    // and fails for other.loc, which root owns.
    fs::permissions(m_folder,
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    MapSettings saved;
    MapSettings::SetText(saved.m_szLocation, "In place");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status alone, because a failed EXPECT in it would not
    // reach the parent. It leaves by _exit so that it does not return into the test runner and
    // remove the folder the parent still checks.
    if (child == 0) {
        std::string why;
        // The group goes first: once setuid has given up root, setgid would be refused. The &&
        // chain also makes sure that why is compared only after the second Save has filled it.
        const bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
                        saved.Save(path.string()) && !saved.Save(notTheirs.string(), why) &&
                        why == "Permission denied";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(FileText(path), saved.ToFileText());
    EXPECT_EQ(FileText(notTheirs), "old\n");
    // The two files made above and no temporary one.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);
}

// A tiny file system of its own, so that writes can be made to fail part
// way. Needs the right to mount; the tests skip without it.
class TinyFileSystem : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // A skip in SetUp passes over the test body, but TearDown still runs, so m_mounted records
        // whether there is anything to unmount.
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=16k") == 0;
        if (!m_mounted) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    void TearDown() override {
        // Must come before the base TearDown, because a folder cannot be removed while a file
        // system is mounted on it.
        if (m_mounted) ::umount(m_folder.c_str());
        TempFolder::TearDown();
    }
    // Writes 1 KiB blocks until one fails. The bound of 64 KiB is four times the size of the file
    // system, so space runs out first, and the loop still ends if the limit should not hold.
    void Fill() {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), 1024); ++i) {
        }
    }
    bool m_mounted = false;
};

TEST_F(TinyFileSystem, SaveOnAFullFileSystemKeepsTheOldFile) {
    const fs::path path = m_folder / "world.loc";
    MapSettings old;
    MapSettings::SetText(old.m_szLocation, "Old home");
    ASSERT_TRUE(old.Save(path.string()));
    // The old file is saved before the space is used up; the next Save then has no room for a
    // second copy.
    Fill();
    MapSettings changed;
    MapSettings::SetText(changed.m_szLocation, std::string(49, 'n'));
    EXPECT_FALSE(changed.Save(path.string()));
    EXPECT_EQ(FileText(path), old.ToFileText());
    // This name exists only if the pattern was used without being filled in. A temporary file with
    // a real random ending is caught by the loop below.
    EXPECT_FALSE(fs::exists(m_folder / ".world.loc.XXXXXX"));
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        EXPECT_TRUE(entry.path().filename() == "world.loc" || entry.path().filename() == "filler")
            << entry.path();
    }
}

TEST_F(TinyFileSystem, SaveOnAFullFileSystemSaysWhy) {
    const fs::path path = m_folder / "world.loc";
    ASSERT_TRUE(MapSettings().Save(path.string()));
    Fill();
    MapSettings changed;
    MapSettings::SetText(changed.m_szLocation, std::string(49, 'n'));
    std::string why;
    EXPECT_FALSE(changed.Save(path.string(), why));
    // The system's English text for ENOSPC, as with "Permission denied" and "Input/output error"
    // above, so these checks rely on the default C locale.
    EXPECT_EQ(why, "No space left on device");
}

// Before, a folder that could take no more files made Save rewrite the file
// in place, where a kill while writing leaves it empty.
TEST_F(TinyFileSystem, SaveWithNoInodeLeftKeepsTheOldFileAndSaysWhy) {
    ::umount(m_folder.c_str());
    // The root folder of the tmpfs takes one of the two inodes and the first Save the other, so
    // the second Save cannot create a file although there is space left. TearDown unmounts this
    // mount like the first, as m_mounted is still true.
    ASSERT_EQ(::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=16k,nr_inodes=2"), 0);
    const fs::path path = m_folder / "world.loc";
    MapSettings old;
    ASSERT_TRUE(old.Save(path.string()));
    MapSettings changed;
    changed.m_nMapType = MAPTYPE_MERCATOR;
    std::string why;
    EXPECT_FALSE(changed.Save(path.string(), why));
    EXPECT_EQ(why, "No space left on device");
    EXPECT_EQ(FileText(path), old.ToFileText());
}

TEST_F(TinyFileSystem, SaveOnAReadOnlyFileSystemKeepsTheOldFile) {
    const fs::path path = m_folder / "world.loc";
    MapSettings old;
    ASSERT_TRUE(old.Save(path.string()));
    // MS_REMOUNT changes the existing mount, so the saved file stays. Unlike in a read-only
    // folder, rewriting in place is impossible here too, even for root, so Save has no way left
    // and must return false.
    ASSERT_EQ(::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k"), 0);
    MapSettings changed;
    changed.m_nMapType = MAPTYPE_MERCATOR;
    EXPECT_FALSE(changed.Save(path.string()));
    EXPECT_EQ(FileText(path), old.ToFileText());
}

}  // namespace
