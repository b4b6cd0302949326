/*
 * Checks how the words of a command line, given without the program's name, become settings for a
 * run. They go through one of two parsers: ParseProgramArguments fills a request whose overrides
 * can then be laid over a MapSettings, and ParseWindowArguments fills the files and print flags of
 * the window. Both return false with a message for words they refuse, and tables of cases compare
 * that message in full. The last tests check that the option table agrees with the help text, and
 * that a word survives the trip from bytes to text and back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/DataFiles.h"
#include "cli/OptionParser.h"
#include "cli/ProgramOptions.h"
#include "settings/MapSettings.h"

namespace {

using Words = std::vector<std::string>;

// For words that must be accepted. A refusal is a failure that does not stop the test, so the
// caller still gets whatever was filled in; the parser's message goes into the failure text.
ProgramArguments Parsed(const Words& words) {
    ProgramArguments arguments;
    QString error;
    EXPECT_TRUE(ParseProgramArguments(words, arguments, error)) << error.toStdString();
    return arguments;
}

// --name, --loc and --home take the next word without looking at it. So -platform becomes the name
// and does not reach Qt, the first --home is the file for --loc, and only the second is an option,
// with 0,0 as its place.
TEST(OptionParser, AValueIsItsOptionsWhateverItLooksLike) {
    const ProgramArguments arguments =
        Parsed({"--to", "FN20", "--name", "-platform", "--loc", "--home", "--home", "0,0"});
    EXPECT_EQ(arguments.request.overrides.name, "-platform");
    EXPECT_EQ(arguments.request.settingsPath, "--home");
    EXPECT_EQ(arguments.request.overrides.latitudeText, "0");
    EXPECT_TRUE(arguments.qtArguments.empty());
    EXPECT_EQ(arguments.words, Words{"FN20"});
}

// The unit and rings: a later word wins, and "auto" and "edge" take back a
// step and count given before (from world.ini, say).
TEST(OptionParser, UnitsAndRingsGoIntoTheRequest) {
    ProgramArguments arguments =
        Parsed({"--render", "m.png", "--units", "mi", "--ring-step", "2.5", "--ring-count=7"});
    EXPECT_EQ(arguments.request.rings.unit, DistanceUnit::Mile);
    EXPECT_EQ(arguments.request.rings.step, 2.5);
    EXPECT_EQ(arguments.request.rings.count, 7);
    arguments = Parsed({"--render", "m.png", "--units", "mi", "--ring-step", "100", "--ring-count",
                        "3", "--units", "nmi", "--ring-step", "auto", "--ring-count", "edge"});
    EXPECT_EQ(arguments.request.rings.unit, DistanceUnit::NauticalMile);
    // 0 is what "auto" and "edge" leave behind: the 100 and the 3 given earlier in the same words
    // must be gone.
    EXPECT_EQ(arguments.request.rings.step, 0);
    EXPECT_EQ(arguments.request.rings.count, 0);
}

// -platform goes to Qt together with its value, and --reverse is passed on with a single dash. The
// second -reverse belongs to --name, so it must not show up among Qt's words as well.
TEST(OptionParser, QtGetsItsOwnOptionsOnly) {
    const ProgramArguments arguments =
        Parsed({"--render", "m.png", "-platform", "offscreen", "--reverse", "--name", "-reverse"});
    EXPECT_EQ(arguments.qtArguments, (Words{"-platform", "offscreen", "-reverse"}));
    EXPECT_EQ(arguments.request.overrides.name, "-reverse");
}

// -33.87,151.21 is a target even before --to, and -.5,0 is one although it begins with a dash and
// a point. The bare -- is dropped, and the words behind it keep their order as plain targets.
TEST(OptionParser, TargetsAreWordsLikeNegativeNumbersAndAllAfterTheEnd) {
    const ProgramArguments arguments =
        Parsed({"-33.87,151.21", "--to", "-.5,0", "--", "--home", "-p"});
    EXPECT_TRUE(arguments.query);
    EXPECT_EQ(arguments.words, (Words{"-33.87,151.21", "-.5,0", "--home", "-p"}));
}

// An option and its value in one word part at the first "=", so --loc=x=y.loc keeps the second one
// in its path. The bytes ff and e9 are not valid UTF-8 here and must come through neither replaced
// nor dropped.
TEST(OptionParser, ValuesAreTheBytesGiven) {
    const ProgramArguments arguments =
        Parsed({"--render=a\xff.png", "--loc=x=y.loc", "--name", "Caf\xe9", "--path", "IO91"});
    EXPECT_EQ(arguments.request.outputPath, "a\xff.png");
    EXPECT_EQ(arguments.request.settingsPath, "x=y.loc");
    EXPECT_EQ(arguments.request.overrides.name, "Caf\xe9");
    EXPECT_EQ(arguments.request.overrides.pathTargets, (Words{"IO91"}));
}

// The caption over a --home names that place: the name world.loc holds
// belongs to world.loc's own home. Without --name it is the place as typed,
// and the coordinates are kept as typed, blanks or a comma between them.
TEST(MapOverrides, HomeWithoutANameNamesThePlaceAsTyped) {
    // Grid squares come out as their centres. JN58td starts at 48:07.5 N, 11:35 E and measures 2.5
    // by 5 minutes, so half of each gives 48:08.750N, 11:37.500E. Typed coordinates lose the
    // blanks at their ends and around the comma, but keep one inside a half, as in 40:30 N.
    struct Row {
        // At least two words, since the failure messages print the one at index 1.
        Words words;
        const char* location;
        const char* latitude;
        const char* longitude;
    } const rows[] = {
        {{"--home", "JN58td"}, "JN58td", "48:08.750N", "11:37.500E"},
        {{"--home", " 40:30N , 75W "}, "40:30N , 75W", "40:30N", "75W"},
        {{"--home", "40.5 -75"}, "40.5 -75", "40.5", "-75"},
        {{"--home", "40:30 N\t75 W"}, "40:30 N\t75 W", "40:30 N", "75 W"},
        {{"--home", "FN20", "--name", "Home QTH"}, "Home QTH", "40:30.000N", "75:00.000W"},
        {{"--name", "Home QTH", "--home", "FN20"}, "Home QTH", "40:30.000N", "75:00.000W"},
        {{"--name", "Home QTH"}, "Home QTH", "48:08N", "11:35E"},
        {{"--radius", "5000"}, "DL1ABC Munich", "48:08N", "11:35E"},
    };
    for (const Row& row : rows) {
        // A command has to be there, or the parser would refuse the row before its overrides could
        // be looked at.
        Words words{"--to", "FN20"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        MapSettings settings;
        MapSettings::SetText(settings.m_szLocation, "DL1ABC Munich");
        MapSettings::SetText(settings.m_szLatitude, "48:08N");
        MapSettings::SetText(settings.m_szLongitude, "11:35E");
        Parsed(words).request.overrides.ApplyTo(settings);
        EXPECT_STREQ(settings.m_szLocation, row.location) << row.words[1];
        EXPECT_STREQ(settings.m_szLatitude, row.latitude) << row.words[1];
        EXPECT_STREQ(settings.m_szLongitude, row.longitude) << row.words[1];
    }
}

TEST(OptionParser, HelpAndVersionTakeNoCommand) {
    EXPECT_TRUE(Parsed({"-?", "FN20"}).help);
    EXPECT_TRUE(Parsed({"-v", "--platform", "offscreen"}).version);
    // A5 is not a page that --page accepts, yet the words pass: a call for help outweighs a bad
    // value before it.
    EXPECT_TRUE(Parsed({"--render", "m.pdf", "--page", "A5", "--help"}).help);
}

struct BadCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    Words words;
    const char* error;
};

class BadWords : public testing::TestWithParam<BadCase> {};

TEST_P(BadWords, AreRefusedInOneLine) {
    const BadCase& c = GetParam();
    ProgramArguments arguments;
    QString error;
    EXPECT_FALSE(ParseProgramArguments(c.words, arguments, error));
    // Control characters in the user's words are expected escaped, an ESC byte as \x1b and a line
    // break as \n, which keeps the message on one line.
    EXPECT_EQ(error.toStdString(), c.error);
}

// Where two things are wrong, the rows fix which is said. An option of the wrong command comes
// before its bad value (--size 0x0 with --to), and of two bad values the first given is named
// (--radius 0, not --home SS00). In --to --home 0,0 the option is not swallowed as a target, so
// --to is left with none. The 3 in the message for FN\n20 counts characters from 1.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadWords,
    testing::Values(
        BadCase{"Unknown", {"--render", "m.png", "--bogus"}, "unknown option --bogus"},
        BadCase{"UnknownShown", {"--render", "m.png", "-\x1b[2J"}, "unknown option -\\x1b[2J"},
        BadCase{"NoValue", {"--render"}, "--render needs a value"},
        BadCase{"ValueOfASwitch", {"--render", "m.png", "--mono=yes"}, "--mono takes no value"},
        BadCase{"PrintToCutShort",
                {"--render", "m.png", "-pt", "doc", "printer"},
                "-pt needs FILE PRINTER DRIVER PORT"},
        BadCase{
            "NoCommand", {"--home", "FN20"}, "give --render OUT or --to TARGET..., or see --help"},
        BadCase{"BothCommands",
                {"--render", "m.png", "--to", "FN20"},
                "give --render or --to, not both"},
        BadCase{
            "RenderOptionForTo", {"--to", "FN20", "--mono"}, "--mono is for --render, not --to"},
        BadCase{"CommandBeforeValue",
                {"--to", "FN20", "--size", "0x0"},
                "--size is for --render, not --to"},
        BadCase{"FirstBadValue",
                {"--render", "m.png", "--radius", "0", "--home", "SS00"},
                "--radius wants km above 0 and up to 100000, not 0"},
        BadCase{"WindowOption",
                {"--to", "FN20", "-p", "doc"},
                "-p is for the window program, not --to"},
        BadCase{"NoTarget", {"--to", "--home", "0,0"}, "--to needs at least one target"},
        BadCase{"StrayWord", {"--render", "m.png", "FN20"}, "unexpected argument FN20"},
        BadCase{"BadSize",
                {"--render", "m.png", "--size", "10x0"},
                "--size wants WIDTHxHEIGHT from 1x1 to 16384x16384, not 10x0"},
        BadCase{"SizeWithSign",
                {"--render", "m.png", "--size", "+10x10"},
                "--size wants WIDTHxHEIGHT from 1x1 to 16384x16384, not +10x10"},
        BadCase{
            "BadPage", {"--render", "m.pdf", "--page", "a4"}, "--page wants A4 or Letter, not a4"},
        BadCase{"BadHomeShown",
                {"--to", "FN20", "--home", "FN\n20"},
                "--home FN\\n20: U+000A at 3 is not a digit"},
        BadCase{"TwoMapTypes",
                {"--to", "FN20", "--plate", "--great-circle"},
                "give --plate or --great-circle, not both"}),
    [](const testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

// The window's words: switches in any case and anywhere, files in order.
struct WindowCase {
    Words words;
    Words files;  // empty with `error` for words that are refused
    bool print;
    bool printTo;
    std::string error;
};

class WindowWords : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowWords, AreReadAsTheWindowAlwaysTookThem) {
    const WindowCase& given = GetParam();
    WindowArguments arguments;
    QString error;
    EXPECT_EQ(ParseWindowArguments(given.words, arguments, error), given.error.empty());
    EXPECT_EQ(error.toStdString(), given.error);
    // After a refusal the other fields are not looked at, so no row promises what they hold.
    if (!given.error.empty()) return;
    EXPECT_EQ(arguments.files, given.files);
    EXPECT_EQ(arguments.print, given.print);
    EXPECT_EQ(arguments.printTo, given.printTo);
}

// -p wants exactly one file, while without it none is fine and two are too many. -pt puts all four
// of its words into files, in the order file, printer, driver, port. -embedding, -DDE and
// -Automation are accepted and leave no trace. -33.5,151.2 is an unknown switch here, although the
// program's parser takes such a word as a target.
INSTANTIATE_TEST_SUITE_P(
    OptionParser, WindowWords,
    testing::Values(
        WindowCase{{}, {}, false, false, ""}, WindowCase{{"a.loc"}, {"a.loc"}, false, false, ""},
        WindowCase{{"-"}, {"-"}, false, false, ""},
        WindowCase{{"a.loc", "-p"}, {"a.loc"}, true, false, ""},
        WindowCase{{"-P", "a.loc"}, {"a.loc"}, true, false, ""},
        WindowCase{
            {"-pt", "a", "LP", "drv", "out.pdf"}, {"a", "LP", "drv", "out.pdf"}, true, true, ""},
        WindowCase{{"-embedding", "-DDE", "-Automation", "x"}, {"x"}, false, false, ""},
        WindowCase{{"-q"}, {}, false, false, "unknown switch -q"},
        WindowCase{{"-platform", "xcb"}, {}, false, false, "unknown switch -platform"},
        WindowCase{{"-33.5,151.2"}, {}, false, false, "unknown switch -33.5,151.2"},
        WindowCase{{"-p"}, {}, false, false, "-p needs one file"},
        WindowCase{{"-p", "a", "b"}, {}, false, false, "-p needs one file"},
        WindowCase{{"-pt", "a", "LP"},
                   {},
                   false,
                   false,
                   "-pt needs a file, a printer, a driver and a port"},
        WindowCase{{"a", "b"}, {}, false, false, "give at most one file"}));

// The window reads --loc as the command line does: the next word, whatever
// it looks like, or the word after "=".
TEST(OptionParser, WindowTakesLocWithItsFile) {
    for (const Words& words :
         {Words{"--loc", "-odd.loc", "a.txt"}, Words{"a.txt", "--loc=-odd.loc"}}) {
        WindowArguments arguments;
        QString error;
        EXPECT_TRUE(ParseWindowArguments(words, arguments, error)) << error.toStdString();
        EXPECT_EQ(arguments.settingsPath, "-odd.loc");
        EXPECT_EQ(arguments.files, Words{"a.txt"});
    }
    WindowArguments arguments;
    QString error;
    EXPECT_FALSE(ParseWindowArguments(Words{"--loc"}, arguments, error));
    EXPECT_EQ(error.toStdString(), "--loc needs a value");
    EXPECT_FALSE(ParseWindowArguments(Words{"--name", "x"}, arguments, error));
    EXPECT_EQ(error.toStdString(), "unknown switch --name");
}

// The printed page takes the grey line and its instant as a render does;
// the window alone takes neither.
TEST(OptionParser, WindowPrintsTheGreyLineAtTime) {
    for (const Words& words :
         {Words{"-p", "a.loc", "--grayline", "--time", "2026-12-21T13:00+01:00"},
          Words{"--time=2026-12-21T12:00Z", "--GrayLine", "-pt", "a.loc", "LP", "drv",
                "out.pdf"}}) {
        WindowArguments arguments;
        QString error;
        EXPECT_TRUE(ParseWindowArguments(words, arguments, error)) << error.toStdString();
        EXPECT_TRUE(arguments.greyLine);
        // Both rows name one instant, as 13:00 at +01:00 is 12:00 UTC. In seconds since 1970, 2026
        // begins at 1767225600; 354 days of 86400 and 43200 for noon make 1797854400.
        EXPECT_EQ(arguments.time, std::optional<std::int64_t>(1797854400));
    }
    const struct {
        Words words;
        std::string error;
    } refused[] = {
        {{"a.loc", "--grayline"}, "--grayline is for -p and -pt, not the window"},
        {{"--time", "2026-12-21T12:00Z"}, "--time is for -p and -pt, not the window"},
        {{"-p", "a.loc", "--grayline", "--time"}, "--time needs a value"},
        {{"-p", "a.loc", "--grayline=x"}, "--grayline takes no value"},
        {{"-p", "a.loc", "--time", "2026-12-21T12:00"},
         "bad --time 2026-12-21T12:00: no zone: end with Z or +HH:MM"},
    };
    for (const auto& row : refused) {
        WindowArguments arguments;
        QString error;
        EXPECT_FALSE(ParseWindowArguments(row.words, arguments, error));
        EXPECT_EQ(error.toStdString(), row.error);
    }
}

// The window's words, --name=VALUE among them, start the window; any other
// option of two dashes is a command of the program's.
TEST(OptionParser, ProgramCommandOrWindow) {
    // An option that the parser does not know, such as --bogus, still counts as a command, even
    // behind a file name.
    const struct {
        QStringList words;
        bool program;
    } rows[] = {
        {{"-pt", "a.loc", "LP", "drv", "out.pdf", "--time=2026-12-21T12:00Z", "--grayline"}, false},
        {{"--loc=a.loc"}, false},
        {{"--render=m.png", "--grayline"}, true},
        {{"--sun", "--time=2026-12-21T12:00Z"}, true},
        {{"a.loc", "--bogus=1"}, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsProgramCommand(row.words), row.program) << row.words.join(' ').toStdString();
}

// The table is what a manual page or a completion would be made from: every
// name finds its own row, no name is in two, and --help lists them all.
TEST(OptionTable, EveryNameFindsItsRowAndHelpListsIt) {
    const std::string help = HelpText("kartola");
    std::set<std::string_view> seen;
    for (const OptionRow& row : OptionTable()) {
        std::string_view names = row.names;
        // The names are parted by single blanks. For "-a --bc" the first round finds blank = 2,
        // takes -a and cuts 3 characters; the second finds none, so substr takes the rest, and
        // npos ends the loop only after that last name is checked.
        for (std::size_t blank = 0; blank != std::string_view::npos;) {
            blank = names.find(' ');
            const std::string_view name = names.substr(0, blank);
            // Compares addresses, not contents: FindOption has to return a pointer into the very
            // table that OptionTable gives, not to a copy.
            EXPECT_EQ(FindOption(name), &row) << name;
            EXPECT_TRUE(seen.insert(name).second) << name << " is in two rows";
            EXPECT_NE(help.find(std::string(name)), std::string::npos) << name;
            if (blank != std::string_view::npos) names.remove_prefix(blank + 1);
        }
        // Only the first 20 characters are looked for, so a longer text that is wrapped after them
        // is still found.
        EXPECT_NE(help.find(std::string(row.help.substr(0, 20))), std::string::npos) << row.names;
    }
}

TEST(OptionTable, HelpLinesFitATerminal) {
    const std::string help = HelpText("kartola");
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // The length is in bytes and leaves out the line break at end; 79 keeps one column free on
        // a terminal of 80.
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace

// A word's bytes come back from its text whatever they are: a file named
// in bytes that are not UTF-8 is still the file opened.
TEST(WordText, GivesBackTheBytesOfAnyWord) {
    // The ill-formed words cover a byte UTF-8 never uses, an overlong form, an encoded surrogate,
    // a sequence cut short and a value past the last code point. Decoding that puts U+FFFD for
    // such bytes would make different words equal, with no way back.
    for (const std::string& word :
         {std::string("map.pdf"), std::string("Zürich Ω 東京 🌍.pdf"), std::string("m\xff.pdf"),
          std::string("\xc0\x80 overlong"), std::string("\xed\xa0\x80 surrogate"),
          std::string("cut \xe2\x82"), std::string("\x80\xbf lone continuations"),
          std::string("\xf4\x90\x80\x80 past U+10FFFF")}) {
        EXPECT_EQ(WordBytes(WordText(word.c_str())), word) << word;
    }
    EXPECT_EQ(WordText("Zürich"), QStringLiteral("Zürich"));
    // A byte that does not decode becomes a lone low surrogate, 0xDC00 plus the byte, so ff gives
    // U+DCFF. Well-formed UTF-8 never decodes to one, so the way back can tell them apart.
    EXPECT_EQ(WordText("m\xff"), QStringLiteral("m") + QChar(char16_t{0xDCFF}));
}
