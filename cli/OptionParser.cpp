/*
 * Turns the words of a command line into arguments by looking up rows of the option table and
 * calling their `take`. The check that the options fit the command follows the walk over the
 * words, because the command may come last. An unknown option stops the walk, while a bad value is
 * remembered and reported at the end. The window's words have a walk of their own over the same
 * table, where names match in any case and the first error ends it. HelpText prints that table
 * too.
 */
#include "cli/OptionParser.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "cli/Messages.h"

namespace {

// A southern latitude such as "-33.5,151.2" or "-.5,10" must stay a target, so a digit or a point
// after the dash is enough.
bool LooksLikeNumber(std::string_view word) {
    return word.size() > 1 && word[0] == '-' &&
           ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
}

// A lone "-" is too short to be an option and counts as a plain word. "--" does pass this test, so
// the caller has to deal with it first.
bool IsOptionWord(std::string_view word) {
    return word.size() > 1 && word[0] == '-' && !LooksLikeNumber(word);
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The values of `row`, given as words[i] or in the words after it (moving
// i past them).
bool TakeValues(const OptionRow& row, std::optional<std::string> joined,
                std::span<const std::string> words, std::size_t& i,
                std::vector<std::string>& values, QString& error) {
    const std::size_t count = ValueCount(row);
    const QString name = Text(ShownName(row));
    if (joined) {
        // A joined value fits an option of exactly one value: "--size=400x300" is taken,
        // "--mono=1" is refused.
        if (count != 1) error = QStringLiteral("%1 takes no value").arg(name);
        values.push_back(*std::move(joined));
        return count == 1;
    }
    // The words left after words[i]. As i is a valid index, the subtraction cannot wrap below
    // zero.
    if (words.size() - i - 1 < count) {
        error = count == 1 ? QStringLiteral("%1 needs a value").arg(name)
                           : QStringLiteral("%1 needs %2").arg(name, Text(row.values));
        return false;
    }
    values.assign(words.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  words.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
    // Leaves i on the last value taken; the caller's ++i then steps to the next unread word.
    i += count;
    return true;
}

// The option at words[i] and its values (moving i past them) into
// `arguments`: false with `error` for an unknown option or a missing
// value; a bad value leaves its message in `badValue`, when that is empty.
bool TakeOptionWord(std::span<const std::string> words, std::size_t& i, ProgramArguments& arguments,
                    QString& error, QString& badValue) {
    std::string_view name = words[i];
    std::optional<std::string> joined;  // the value of --name=VALUE
    const std::size_t equals = name.find('=');
    // Only names with two dashes are split, at the first "=", so "--name=A=B" gives the value
    // "A=B".
    if (name.starts_with("--") && equals != std::string_view::npos) {
        joined = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
    }
    const OptionRow* row = FindOption(name);
    if (row == nullptr) {
        error = QStringLiteral("unknown option %1").arg(ShownValue(words[i]));
        return false;
    }
    std::vector<std::string> values;
    if (!TakeValues(*row, std::move(joined), words, i, values, error)) return false;
    // Recorded before the value is judged, so CheckCommand can still say that the option does not
    // fit the command when its value is bad too.
    arguments.given.push_back(row);
    if (row->group == OptionGroup::Qt) {
        // Passes on the table's spelling, not the typed one: "--platform" reaches Qt as
        // "-platform".
        arguments.qtArguments.emplace_back(ShownName(*row));
        arguments.qtArguments.insert(arguments.qtArguments.end(), values.begin(), values.end());
    }
    QString why;
    // The first bad value is the one kept. Reading goes on because an unknown option further along
    // is to be reported before it.
    if (row->take != nullptr && !row->take(values, arguments, why) && badValue.isEmpty())
        badValue = why;
    return true;
}

// The command the words give: the bit of the option table's use, and its
// name for messages; false with `error` when they give none, or more than
// one.
bool GivenOption(const ProgramArguments& arguments, std::string_view name) {
    // Compares with the first name of a row, so `name` must be that one and not an alias.
    return std::any_of(arguments.given.begin(), arguments.given.end(),
                       [name](const OptionRow* row) { return ShownName(*row) == name; });
}

bool CommandOf(const ProgramArguments& arguments, unsigned& command, QString& commandName,
               QString& error) {
    // The rotator's command is an action. --rotator alone gives just the address and leaves this
    // false.
    const bool rotator = arguments.rotator.actionsGiven > 0;
    if (arguments.render && arguments.query) {
        error = QStringLiteral("give --render or --to, not both");
        return false;
    }
    if (arguments.sun && (arguments.render || arguments.query)) {
        error = QStringLiteral("give --sun alone, not with --render or --to");
        return false;
    }
    if (rotator && (arguments.render || arguments.query || arguments.sun)) {
        error =
            QStringLiteral("give the rotator's commands alone, without --render, --to or --sun");
        return false;
    }
    if (arguments.rotator.actionsGiven > 1) {
        error = QStringLiteral("give one of --turn, --stop and --heading");
        return false;
    }
    if (!arguments.render && !arguments.query && !arguments.sun && !rotator) {
        error = !GivenOption(arguments, "--rotator")
                    ? QStringLiteral("give --render OUT or --to TARGET..., or see --help")
                    : QStringLiteral("--rotator needs --turn, --stop or --heading");
        return false;
    }
    // The tests above leave exactly one of the four set, so the order of these choices does not
    // matter.
    command = arguments.render  ? kUsedByRender
              : arguments.query ? kUsedByQuery
              : arguments.sun   ? kUsedBySun
                                : kUsedByRotator;
    commandName = arguments.render  ? QStringLiteral("--render")
                  : arguments.query ? QStringLiteral("--to")
                  : arguments.sun   ? QStringLiteral("--sun")
                                    : QStringLiteral("--rotator");
    return true;
}

// Who takes an option the command given does not.
QString UserOf(const OptionRow& row) {
    if (row.group == OptionGroup::Window) return QStringLiteral("the window program");
    if ((row.use & kUsedByRotator) != 0 && (row.use & kUsedByRender) == 0)
        return QStringLiteral("--rotator");
    return QStringLiteral("--render");
}

// Every option given goes with the command given.
bool CheckCommand(const ProgramArguments& arguments, QString& error) {
    unsigned command = 0;
    QString commandName;
    if (!CommandOf(arguments, command, commandName, error)) return false;
    for (const OptionRow* row : arguments.given) {
        // One bit in common is enough. --path has the render bit alone, so it is refused beside
        // --to, while --home passes with either.
        if ((row->use & command) != 0) continue;
        error = QStringLiteral("%1 is for %2, not %3")
                    .arg(Text(ShownName(*row)), UserOf(*row), commandName);
        return false;
    }
    if (command == kUsedByRotator && !GivenOption(arguments, "--rotator")) {
        error = QStringLiteral("give the rotator with --rotator HOST:PORT");
        return false;
    }
    if (arguments.query && arguments.words.empty()) {
        error = QStringLiteral("--to needs at least one target");
        return false;
    }
    // --sun takes any number of targets, even none, so it is left out of both tests on the words.
    if (!arguments.query && !arguments.sun && !arguments.words.empty()) {
        error = QStringLiteral("unexpected argument %1").arg(ShownValue(arguments.words[0]));
        return false;
    }
    return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, as std::equal would otherwise read past a shorter `b`. The
    // casts are needed because tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The window's switch named `word` in any case, or null.
const OptionRow* FindWindowSwitch(std::string_view word) {
    for (const OptionRow& row : OptionTable()) {
        // --help and --version carry the window's bit but are passed over here, so this lookup
        // does not find them.
        if ((row.use & kUsedByWindow) == 0 || row.group == OptionGroup::Program) continue;
        for (std::string_view names = row.names; !names.empty();) {
            const std::size_t blank = std::min(names.find(' '), names.size());
            if (SameIgnoringCase(names.substr(0, blank), word)) return &row;
            // Drops the name and its blank. For the last name `blank` is the whole size, and the
            // bound keeps the cut inside the text and ends the loop.
            names.remove_prefix(std::min(blank + 1, names.size()));
        }
    }
    return nullptr;
}

// "--help, -h, -?, --help-all FILE"
std::string Synopsis(const OptionRow& row) {
    std::string text;
    std::string_view names = row.names;
    for (std::size_t blank = 0; blank != std::string_view::npos; names.remove_prefix(blank + 1)) {
        blank = names.find(' ');
        text += std::string(text.empty() ? "" : ", ") + std::string(names.substr(0, blank));
        if (blank == std::string_view::npos) break;
    }
    return row.values.empty() ? text : text + " " + std::string(row.values);
}

// `text` broken into lines of at most `width` characters between words,
// each but the first indented by `indent`.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    // `width` does not count the indent. With a width of 49, a line of 45 characters takes a word
    // of 3 (45 + 1 + 3 = 49) but not one of 4. A word longer than `width` gets a line to itself,
    // uncut.
    std::string lines;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            lines += "\n" + std::string(indent, ' ');
            lineLength = 0;
        } else if (lineLength > 0) {
            lines += ' ';
            ++lineLength;
        }
        lines += word;
        lineLength += word.size();
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return lines;
}

}  // namespace

bool ParseProgramArguments(std::span<const std::string> words, ProgramArguments& arguments,
                           QString& error) {
    QString badValue;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Must come before IsOptionWord, which would take "--" for an option. A "--" that serves
        // as an option's value is already passed and does not end the options.
        if (words[i] == "--") {
            arguments.words.insert(arguments.words.end(),
                                   words.begin() + static_cast<std::ptrdiff_t>(i + 1), words.end());
            break;
        }
        if (!IsOptionWord(words[i])) {
            arguments.words.push_back(words[i]);
        } else if (!TakeOptionWord(words, i, arguments, error, badValue)) {
            return false;
        }
    }
    // Leaves before the command is checked, so "--help" alone is not refused for lack of a
    // command, and a bad value beside it is dropped.
    if (arguments.help || arguments.version) return true;
    if (!CheckCommand(arguments, error)) return false;
    error = badValue;
    return badValue.isEmpty();
}

bool ParseWindowArguments(std::span<const std::string> words, WindowArguments& arguments,
                          QString& error) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Unlike the command line, a word such as "-33.5" is a switch here; a lone "-" is a file.
        if (word.size() < 2 || word[0] != '-') {
            arguments.files.push_back(word);
            continue;
        }
        // Without "=" this is npos, and the substr below then takes the whole word as the name.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const OptionRow* row = FindWindowSwitch(std::string_view(word).substr(0, equals));
        if (row == nullptr) {
            error = QStringLiteral("unknown switch %1").arg(ShownValue(word));
            return false;
        }
        // --loc, --grayline and --time: read as the command line reads them.
        if (row->take != nullptr) {
            std::vector<std::string> values;
            const auto joined = equals == std::string::npos
                                    ? std::nullopt
                                    : std::optional<std::string>(word.substr(equals + 1));
            if (!TakeValues(*row, joined, words, i, values, error)) return false;
            // Filled with what was read so far, because all three fields are copied back below.
            // Without this, "--loc FILE --time T" would lose FILE when --time is taken.
            ProgramArguments taken;
            taken.request.settingsPath = arguments.settingsPath;
            taken.request.greyLine = arguments.greyLine;
            taken.time = arguments.time;
            if (!row->take(values, taken, error)) return false;
            arguments.settingsPath = taken.request.settingsPath;
            arguments.greyLine = taken.request.greyLine;
            arguments.time = taken.time;
            continue;
        }
        // Compares the table's spelling, so "-PT" counts as "-pt". The words after -p are not
        // taken as its values but gathered as files, which lets "FILE -p" mean the same as "-p
        // FILE". A switch such as -dde changes none of the three flags.
        const bool printTo = ShownName(*row) == "-pt";
        arguments.print = arguments.print || printTo || ShownName(*row) == "-p";
        arguments.printTo = arguments.printTo || printTo;
        arguments.desktop = arguments.desktop || ShownName(*row) == "--desktop";
    }
    // Has to wait until all words are read, since -p may follow --grayline or --time.
    if ((arguments.greyLine || arguments.time) && !arguments.print) {
        error =
            QStringLiteral("%1 is for -p and -pt, not the window")
                .arg(arguments.greyLine ? QStringLiteral("--grayline") : QStringLiteral("--time"));
        return false;
    }
    const std::size_t files = arguments.files.size();
    if (files == 0 && !arguments.print) return true;
    // -pt needs its four words. One file suits both -p and the window; no file at all was accepted
    // above for the window alone.
    if (files == (arguments.printTo ? 4 : 1)) return true;
    error = arguments.printTo ? QStringLiteral("-pt needs a file, a printer, a driver and a port")
            : arguments.print ? QStringLiteral("-p needs one file")
                              : QStringLiteral("give at most one file");
    return false;
}

std::string HelpText(std::string_view programName) {
    const std::string name(programName);
    std::string text = "Usage: " + name + " [FILE | -p FILE | -pt FILE PRINTER DRIVER PORT]\n" +
                       "       " + name + " --render OUT [options]\n" + "       " + name +
                       " --to TARGET... [options]\n" + "       " + name +
                       " --sun [--time T] [TARGET...] [options]\n" + "       " + name +
                       " --rotator HOST:PORT --turn TARGET|AZ [--long-path]\n" + "       " + name +
                       " --rotator HOST:PORT --stop | --heading\n\n"
                       "Draws a great-circle or plate world map for a home location, and gives\n"
                       "the bearing and distance from home to places.\n";
    constexpr std::size_t kColumn = 30;
    constexpr std::size_t kLineLength = 79;
    for (const OptionGroupHeading& heading : OptionGroupHeadings()) {
        text += "\n" + std::string(heading.heading) + "\n";
        for (const OptionRow& row : OptionTable()) {
            if (row.group != heading.group) continue;
            std::string line = "  " + Synopsis(row);
            // The help text begins in column 30. "  --render OUT" has 14 characters and gets 16
            // blanks; a synopsis longer than 28 leaves no gap of two, so its help starts on the
            // next line.
            line += line.size() + 2 > kColumn ? "\n" + std::string(kColumn, ' ')
                                              : std::string(kColumn - line.size(), ' ');
            text += line + Wrapped(row.help, kColumn, kLineLength - kColumn) + "\n";
        }
    }
    return text +
           "\nTARGET is a Maidenhead locator (FN20, FN20xr) or LAT,LON (40.5,-75.25\n"
           "or 40:30N,75:15W).\n";
}
