/*
 * Checks that options read from an ini text can be changed and saved without losing what the
 * reader did not understand. An Options is made from text or from a file, gives typed values with
 * a default for each, and collects warnings, some while the text is read and some when a value is
 * asked for. Set changes it in memory and Save takes it to disk. The tests on text need no disk,
 * while those on OptionsFolder work in a folder made for each test. An object whose load failed
 * must refuse to be saved.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "settings/Options.h"

namespace {

namespace fs = std::filesystem;

// Binary mode leaves line breaks as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as empty.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file written by hand: comments, a section and keys the program does not
// know, a key before any section, CR LF line breaks.
constexpr const char* kHandWritten =
    "; my options\r\n"
    "early=1\r\n"
    "\r\n"
    "[rings]\r\n"
    "unit = mi   ; not a comment: part of the value\r\n"
    "spacing=\"500\"\r\n"
    "\r\n"
    "# the lab's rotator\r\n"
    "[rotator]\r\n"
    "host=lab-pc\r\n";

TEST(OptionsFile, KeepsWhatItDoesNotKnowWhenWritten) {
    Options options = Options::FromText(kHandWritten, "world.ini");
    EXPECT_TRUE(options.Warnings().empty());
    EXPECT_EQ(options.Text("rings", "spacing", ""), "500");
    EXPECT_EQ(options.Text("", "early", ""), "1");
    options.Set("rings", "spacing", "1000");   // in its own line
    options.Set("rings", "colour", "blue");    // at the end of its section
    options.Set("grayline", "shown", "true");  // a new section at the end
    options.Set("", "late", "2");              // before the first section
    // CR LF becomes LF throughout, but a line that was not set keeps its blanks, as unit does.
    // spacing loses its quotes because its value was replaced. colour goes right after the last
    // key of [rings], ahead of the blank line and the comment that belong to [rotator].
    EXPECT_EQ(options.ToFileText(),
              "; my options\n"
              "early=1\n"
              "late=2\n"
              "\n"
              "[rings]\n"
              "unit = mi   ; not a comment: part of the value\n"
              "spacing=1000\n"
              "colour=blue\n"
              "\n"
              "# the lab's rotator\n"
              "[rotator]\n"
              "host=lab-pc\n"
              "\n"
              "[grayline]\n"
              "shown=true\n");
    // What was written reads back the same.
    Options again = Options::FromText(options.ToFileText(), "world.ini");
    EXPECT_EQ(again.ToFileText(), options.ToFileText());
    EXPECT_EQ(again.Text("rings", "colour", ""), "blue");
}

struct BadValue {
    const char* name;
    const char* value;
    std::function<void(Options&)> read;  // expects the default
};

class OptionsBadValues : public testing::TestWithParam<BadValue> {};

TEST_P(OptionsBadValues, GiveTheDefaultAndOneWarning) {
    const BadValue& c = GetParam();
    // The path is only a label for the warnings here; no file of that name is opened.
    Options options =
        Options::FromText(std::string("[test]\nkey=") + c.value + "\n", "/home/me/world.ini");
    c.read(options);
    c.read(options);  // read again: said once
    // ASSERT and not EXPECT: without a warning, the index below would reach past the end of the
    // list.
    ASSERT_EQ(options.Warnings().size(), 1u);
    const std::string& warning = options.Warnings()[0];
    EXPECT_TRUE(warning.starts_with("options file /home/me/world.ini: [test] key = \"")) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

// The defaults lie inside the range asked for, so they cannot be mistaken for a value cut to a
// limit: 11 in 0 to 10 has to give 5, not 10. 10km must not be read as far as its digits go. 1e999
// is more than a double can hold, and nan compares false with both limits, so a plain test for
// "below or above" would let it through.
const BadValue kBadValues[] = {
    {"flag_of_another_word", "maybe", [](Options& o) { EXPECT_TRUE(o.Flag("test", "key", true)); }},
    {"number_of_letters", "ten",
     [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, 0, 10), 5); }},
    {"number_with_a_unit", "10km",
     [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, 0, 100), 5); }},
    {"number_out_of_range", "11",
     [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, 0, 10), 5); }},
    {"number_too_large", "1e999",
     [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, 0, 1e300), 5); }},
    {"number_not_a_number", "nan",
     [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, -1e300, 1e300), 5); }},
    {"empty_number", "", [](Options& o) { EXPECT_EQ(o.Number("test", "key", 5, 0, 10), 5); }},
    {"choice_not_among_the_names", "furlongs",
     [](Options& o) {
         EXPECT_EQ(o.Choice("test", "key", {"km", "mi", "nmi"}, 0), 0u);
     }},
    {"choice_in_another_case", "KM",
     [](Options& o) {
         // The default is 1 because km is at 0: if KM were matched without regard to case, the
         // result would differ.
         EXPECT_EQ(o.Choice("test", "key", {"km", "mi"}, 1), 1u);
     }},
    {"control_characters", "\x1b[2J",
     [](Options& o) { EXPECT_FALSE(o.Flag("test", "key", false)); }},
};

INSTANTIATE_TEST_SUITE_P(Table, OptionsBadValues, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValue>& row) {
                             return std::string(row.param.name);
                         });

TEST(OptionsFile, GoodValuesAndMissingKeys) {
    Options options = Options::FromText(
        "[test]\nyes=on\nno=false\nnumber=-2.5\nchoice=mi\ntext = a b \n", "world.ini");
    EXPECT_TRUE(options.Flag("test", "yes", false));
    EXPECT_FALSE(options.Flag("test", "no", true));
    EXPECT_EQ(options.Number("test", "number", 0, -10, 10), -2.5);
    EXPECT_EQ(options.Choice("test", "choice", {"km", "mi"}, 0), 1u);
    EXPECT_EQ(options.Text("test", "text", ""), "a b");
    // A key missing from a known section, and a known key asked for in a section that is not
    // there, give the default without a warning.
    EXPECT_EQ(options.Number("test", "missing", 7, 0, 10), 7);
    EXPECT_EQ(options.Number("other", "number", 7, 0, 10), 7);
    EXPECT_TRUE(options.Warnings().empty());
}

// Duplicates and lines of neither form: each said once; the first key
// counts, a section that comes again adds to the first.
TEST(OptionsFile, DuplicatesAndStrayLinesAreSaidAndTheFirstCounts) {
    Options options =
        Options::FromText("[a]\nk=1\nk=2\n[b]\nj=3\n[a]\nm=4\nthis line is neither\n", "world.ini");
    EXPECT_EQ(options.Text("a", "k", ""), "1");
    EXPECT_EQ(options.Text("a", "m", ""), "4");
    EXPECT_EQ(options.Text("b", "j", ""), "3");
    ASSERT_EQ(options.Warnings().size(), 3u);
    EXPECT_EQ(options.Warnings()[0],
              "options file world.ini: line 3: [a] k comes again; the first one counts");
    EXPECT_EQ(options.Warnings()[1],
              "options file world.ini: line 6: section [a] comes again; its keys join the first");
    EXPECT_EQ(options.Warnings()[2],
              "options file world.ini: line 8 is neither [section] nor key=value");
}

// A file of junk is said in four lines, however long it is.
TEST(OptionsFile, ManyStrayLinesAreCountedNotEachSaid) {
    std::string junk;
    for (int i = 0; i < 50000; ++i) junk += "not an option\n";
    const Options options = Options::FromText(junk, "world.ini");
    ASSERT_EQ(options.Warnings().size(), 4u);
    EXPECT_EQ(options.Warnings()[2],
              "options file world.ini: line 3 is neither [section] nor key=value");
    // The first three stray lines are named one by one and the rest are counted: 50000 - 3 =
    // 49997.
    EXPECT_EQ(options.Warnings()[3],
              "options file world.ini: 49997 more lines like these are read as nothing");
}

class OptionsFolder : public testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to the literal, since mkdtemp writes the name it chose over
        // the X's.
        char pattern[] = "/tmp/kartola-options-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The same path goes in as the one to read and the one to write, as for a file that was found
    // where it will be saved.
    SettingsFile At(const fs::path& path) const {
        return {SettingsSource::CurrentFolder, path.string(), path.string(), false};
    }

    fs::path m_folder;
};

TEST_F(OptionsFolder, NoFileIsEveryDefaultWithoutAWord) {
    Options options = Options::Load(At(m_folder / "world.ini"));
    EXPECT_TRUE(options.Warnings().empty());
    // A SettingsFile without a path is treated like a path with no file behind it: neither is a
    // reason to warn.
    options = Options::Load(SettingsFile{});
    EXPECT_TRUE(options.Warnings().empty());
    EXPECT_TRUE(options.Flag("rings", "shown", true));
}

// Whatever takes the file's place: the defaults, one warning, no wait, and
// never a write over what could not be read.
TEST_F(OptionsFolder, HostileFilesGiveTheDefaultsAndOneWarning) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        const char* said;
    };
    // Each case would harm a loader that simply opened and read the path. Opening a pipe to read
    // waits until somebody opens it to write, /dev/zero never ends, and the gigabyte would all go
    // into memory. So the kind and size of the file have to be known before its contents are read.
    const Case cases[] = {
        {"folder",
         [](const fs::path& p) {
             fs::create_directory(p);
             return p;
         },
         "is a folder"},
        {"named pipe nobody writes",
         [](const fs::path& p) {
             ::mkfifo(p.c_str(), 0600);
             return p;
         },
         "is not a regular file"},
        {"device", [](const fs::path&) { return fs::path("/dev/zero"); }, "is not a regular file"},
        {"one gigabyte",
         [](const fs::path& p) {
             // The temporary stream closes at the end of this statement, so its bytes are in the
             // file before the size is changed.
             std::ofstream(p) << "[a]\n";
             fs::resize_file(p, 1024ull * 1024 * 1024);
             return p;
         },
         "is larger than 1024 KiB"},
        {"not utf-8",
         [](const fs::path& p) {
             // [rings] and its line break are 8 bytes and unit= is 5 more, so ff is byte 14,
             // counted from 1.
             std::ofstream(p) << "[rings]\nunit=\xff\xfe\n";
             return p;
         },
         "is not UTF-8 (byte 14)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.make(m_folder / c.name);
        Options options = Options::Load(At(path));
        ASSERT_EQ(options.Warnings().size(), 1u);
        EXPECT_NE(options.Warnings()[0].find(c.said), std::string::npos) << options.Warnings()[0];
        EXPECT_EQ(options.Choice("rings", "unit", {"km", "mi"}, 0), 0u);
        std::string why;
        options.Set("rings", "unit", "mi");
        // The target is another path with nothing in it, and Save must still refuse: what counts
        // is that this object was loaded from something unreadable, not what lies where it would
        // write.
        EXPECT_FALSE(options.Save(At(m_folder / "written.ini"), why));
        EXPECT_FALSE(fs::exists(m_folder / "written.ini"));
    }
}

// The window's features each keep their options and save them on a change:
// one save must not take back what another made, nor what a second window
// saved, whether or not the file was there at the start.
TEST_F(OptionsFolder, SavesKeepWhatOthersSavedMeanwhile) {
    for (const bool fileAtStart : {true, false}) {
        SCOPED_TRACE(fileAtStart ? "file at start" : "no file at start");
        const fs::path path = m_folder / (fileAtStart ? "kept.ini" : "new.ini");
        if (fileAtStart) std::ofstream(path) << "[labels]\ngrid=false\n";
        SettingsFile file = At(path);
        // With no path to read, both objects start empty, yet Save still has a path to write to.
        if (!fileAtStart) file.readPath.clear();
        Options greyLine = Options::Load(file);
        Options labels = Options::Load(file);
        std::string why;
        greyLine.Set("grayline", "shown", "true");
        ASSERT_TRUE(greyLine.Save(file, why)) << why;
        labels.Set("labels", "grid", "true");
        ASSERT_TRUE(labels.Save(file, why)) << why;
        // This object was loaded before labels saved, so with a file at the start its own copy
        // still says grid=false. Writing that whole copy would undo the other save; only what was
        // set here may change the file.
        greyLine.Set("grayline", "time", "2026-12-21T12:00Z");
        ASSERT_TRUE(greyLine.Save(file, why)) << why;

        Options read = Options::Load(At(path));
        EXPECT_TRUE(read.Flag("grayline", "shown", false));
        EXPECT_EQ(read.Text("grayline", "time", ""), "2026-12-21T12:00Z");
        EXPECT_TRUE(read.Flag("labels", "grid", false));
        EXPECT_TRUE(read.Warnings().empty());
    }
}

TEST_F(OptionsFolder, SaveKeepsTheFileAndRefusesAnotherUsersLink) {
    const fs::path path = m_folder / "world.ini";
    std::ofstream(path) << kHandWritten;
    Options options = Options::Load(At(path));
    options.Set("rings", "unit", "km");
    std::string why;
    ASSERT_TRUE(options.Save(At(path), why)) << why;
    EXPECT_EQ(FileText(path), options.ToFileText());

    // The checks above have run by now; for other users the skip leaves out just the part on
    // links.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path theirs = m_folder / "theirs.ini";
    std::ofstream(theirs) << "[x]\n";
    const fs::path link = m_folder / "linked.ini";
    fs::create_symlink(theirs, link);
    constexpr uid_t kNobody = 65534;
    // lchown changes the link itself, where chown would follow it to theirs.ini. The file keeps
    // its owner, so the refusal rests on who owns the link.
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(options.Save(At(link), why));
    EXPECT_EQ(why, "is a link that belongs to another user");
    EXPECT_EQ(FileText(theirs), "[x]\n");
}

}  // namespace
