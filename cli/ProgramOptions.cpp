#include "cli/ProgramOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "cli/CommandLineSetup.h"
#include "cli/HeadlessRender.h"
#include "cli/TargetQuery.h"

namespace {

struct ProgramOption {
    const char* name;
    const char* valueName;  // nullptr: a switch
    const char* description;
    bool forRenderOnly;
};

constexpr ProgramOption kOptions[] = {
    {"render", "OUT", "Draw the map into OUT (.png, .svg or .pdf) without a window.", true},
    {"to", nullptr,
     "Print for each TARGET: latitude, longitude, locator, short-path and long-path bearing, "
     "short-path and long-path km, tab-separated.",
     false},
    {"size", "WxH", "Client area of a PNG or SVG (default 400x400).", true},
    {"page", "A4|Letter", "Page of a PDF (default A4).", true},
    {"landscape", nullptr, "Lay the PDF page across (default upright).", true},
    {"mono", nullptr, "Draw on a black-and-white device.", true},
    {"log", "FILE", "Write the device log of the pass to FILE.", true},
    {"loc", "FILE", "Settings file (default world.loc in the current folder).", false},
    {"vec", "FILE", "Vector file (default world.vec in the current folder, or the shipped one).",
     true},
    {"home", "LOCATOR|LAT,LON", "Home for this run.", false},
    {"name", "TEXT", "Location name for this run.", false},
    {"radius", "KM", "Map radius for this run.", false},
    {"plate", nullptr, "Draw the latitude/longitude plate.", false},
    {"great-circle", nullptr, "Draw the great-circle map.", false},
    {"path", "TARGET", "Draw the path from home to TARGET (repeatable).", true},
};

bool TakesValue(const QString& word) {
    for (const ProgramOption& entry : kOptions) {
        if (entry.valueName != nullptr && word == QLatin1String("--") + QLatin1String(entry.name)) {
            return true;
        }
    }
    return false;
}

bool LooksLikeNumber(const QString& word) {
    return word.size() > 1 && word[0] == QLatin1Char('-') &&
           (word[1].isDigit() || word[1] == QLatin1Char('.'));
}

bool IsOwnOption(const QString& word) {
    for (const char* own : {"-h", "-?", "-v", "--help", "--help-all", "--version"}) {
        if (word == QLatin1String(own)) return true;
    }
    for (const ProgramOption& entry : kOptions) {
        if (word == QLatin1String("--") + QLatin1String(entry.name)) return true;
    }
    return false;
}

// Whether Qt's GUI application may take a word as an option of its own: a
// word with a dash that is none of ours (nor a number), wherever it stands.
bool MayHoldQtOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("--") ||
            LooksLikeNumber(word)) {
            continue;
        }
        if (!IsOwnOption(word.section(QLatin1Char('='), 0, 0))) return true;
    }
    return false;
}

// QCommandLineParser takes "-33.5,151.2" for a cluster of short options and
// "--name -x-" for a missing value. Here an option's value is the next word,
// whatever it looks like (as the render options have always read it), and
// a word like a negative number is a target; targets keep their order.
QStringList ForParser(const QStringList& arguments) {
    QStringList options = {QStringLiteral("kartola")};
    QStringList targets;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--")) {
            targets += arguments.mid(i + 1);
            break;
        }
        if (TakesValue(word) && i + 1 < arguments.size()) {
            options << word + QLatin1Char('=') + arguments[++i];
        } else if (word.startsWith(QLatin1Char('-')) && !LooksLikeNumber(word)) {
            options << word;
        } else {
            targets << word;
        }
    }
    return options << QStringLiteral("--") << targets;
}

// "--loc=FILE" as the two words "--loc FILE", the form the option readers
// take.
std::vector<std::string> SplitAssignments(const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            words.insert(words.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                         arguments.end());
            break;
        }
        const std::size_t equals = word.find('=');
        if (word.starts_with("--") && equals != std::string::npos && equals > 0 &&
            TakesValue(QString::fromLocal8Bit(word.substr(0, equals)))) {
            words.push_back(word.substr(0, equals));
            words.push_back(word.substr(equals + 1));
        } else {
            words.push_back(word);
        }
    }
    return words;
}

// The bytes given for `option`, or empty.
std::string ValueOf(const std::vector<std::string>& words, const std::string& option) {
    std::string value;
    for (std::size_t i = 0; i + 1 < words.size() && words[i] != "--"; ++i) {
        if (words[i] == option) value = words[++i];
    }
    return value;
}

int Fail(const QString& message) {
    std::fprintf(stderr, "kartola: %s\n", qPrintable(message));
    return 2;
}

void Print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

int QueryTargets(const QCommandLineParser& parser, const QStringList& arguments,
                 const std::vector<std::string>& words) {
    for (const ProgramOption& entry : kOptions) {
        if (entry.forRenderOnly && parser.isSet(QLatin1String(entry.name))) {
            return Fail(
                QStringLiteral("--%1 is for --render, not --to").arg(QLatin1String(entry.name)));
        }
    }
    TargetQuery query;
    query.targets = parser.positionalArguments();
    if (query.targets.isEmpty()) return Fail(QStringLiteral("--to needs at least one target"));
    query.settingsPath = ValueOf(words, "--loc");
    QString error;
    for (int i = 0; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        if (IsMapOption(arguments[i])) {
            if (!TakeMapOption(arguments, i, query.overrides, error)) return Fail(error);
        } else if (TakesValue(arguments[i])) {
            ++i;
        }
    }
    return RunTargetQuery(query);
}

}  // namespace

bool IsProgramCommand(const QStringList& arguments) {
    for (const QString& word : arguments) {
        if (word.startsWith(QLatin1String("--")) || word == QLatin1String("-h") ||
            word == QLatin1String("-?") || word == QLatin1String("-v")) {
            return true;
        }
    }
    return false;
}

int ProgramMain(int& argc, char** argv) {
    std::optional<QGuiApplication> app;
    if (MayHoldQtOptions(argc, argv)) {
        MakeHeadlessApplication(app, argc, argv);
    } else {
        UseEnvironmentLocale();
    }
    // The paths as given: a name that is not UTF-8 would not survive a QString.
    const std::vector<std::string> words =
        SplitAssignments(std::vector<std::string>(argv + 1, argv + argc));
    QStringList arguments;
    for (const std::string& word : words) arguments << QString::fromLocal8Bit(word);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws a great-circle or plate world map for a home location, and gives the bearing "
        "and distance from home to places.\n\n"
        "  kartola                           the map in a window\n"
        "  kartola -p FILE                   print on the default printer\n"
        "  kartola -pt FILE PRINTER DRIVER PORT\n"
        "                                    print on PRINTER, or as PDF into a PORT path\n"
        "  kartola --render OUT [options]    the map into a file\n"
        "  kartola --to TARGET... [options]  bearings and distances\n\n"
        "TARGET is a Maidenhead locator (FN20, FN20xr) or LAT,LON (40.5,-75.25 or "
        "40:30N,75:15W)."));
    parser.addPositionalArgument(QStringLiteral("TARGET"), QStringLiteral("Places for --to."),
                                 QStringLiteral("[TARGET...]"));
    for (const ProgramOption& entry : kOptions) {
        QCommandLineOption option(QLatin1String(entry.name), QLatin1String(entry.description));
        if (entry.valueName != nullptr) option.setValueName(QLatin1String(entry.valueName));
        parser.addOption(option);
    }
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    if (!parser.parse(ForParser(arguments))) return Fail(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The usage line names the program as started: an application's arguments.
        std::optional<QCoreApplication> core;
        if (!app) core.emplace(argc, argv);
        Print(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        Print(QStringLiteral("kartola %1\n").arg(QLatin1String(KARTOLA_VERSION)));
        return 0;
    }
    const bool render = parser.isSet(QStringLiteral("render"));
    const bool query = parser.isSet(QStringLiteral("to"));
    if (render && query) return Fail(QStringLiteral("give --render or --to, not both"));
    if (query) return QueryTargets(parser, arguments, words);
    if (!render) return Fail(QStringLiteral("give --render OUT or --to TARGET..., or see --help"));
    if (!parser.positionalArguments().isEmpty()) {
        return Fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments()[0]));
    }
    return RenderMain(words, argc, argv);
}
