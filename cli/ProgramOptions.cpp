#include "cli/ProgramOptions.h"

#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <optional>

#include "cli/CommandLineSetup.h"
#include "cli/HeadlessRender.h"
#include "cli/Messages.h"
#include "cli/OptionParser.h"
#include "cli/OptionsFile.h"
#include "cli/RotatorCommand.h"
#include "cli/SunQuery.h"
#include "cli/TargetQuery.h"
#include "settings/SettingsLocation.h"

namespace {

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool Given(const ProgramArguments& arguments, std::string_view name) {
    for (const OptionRow* row : arguments.given) {
        if (ShownName(*row) == name) return true;
    }
    return false;
}

// Options the output's kind has no use for are said, not silently dropped.
void WarnOfIgnoredOptions(const ProgramArguments& arguments) {
    if (Given(arguments, "--time") && !arguments.request.greyLine && !arguments.request.magnetic)
        Fail(0, QStringLiteral("--time is for --grayline and --magnetic: ignored"));
    if (Given(arguments, "--beamwidth") && !arguments.request.beamAzimuthDeg)
        Fail(0, QStringLiteral("--beamwidth is for --beam: ignored"));
    const auto kind = OutputKindOf(arguments.request.outputPath);
    if (!kind) return;
    const QString out = ShownValue(arguments.request.outputPath);
    if (*kind == OutputKind::Pdf) {
        if (Given(arguments, "--size")) {
            Fail(0,
                 QStringLiteral("--size is for PNG and SVG; a PDF fills its page: ignored for %1")
                     .arg(out));
        }
        return;
    }
    for (const char* option : {"--page", "--landscape", "--table", "--sort"}) {
        if (Given(arguments, option)) {
            Fail(0, QStringLiteral("%1 is for PDF pages: ignored for %2")
                        .arg(QLatin1String(option), out));
        }
    }
}

// The settings file a command would read now, for --help.
std::string SettingsInUseText(const std::string& givenPath) {
    const SettingsFile file = FindSettingsFile(kMapSettingsName, givenPath, StartPlace::Terminal);
    return "Now in use: " + (file.readPath.empty() ? "the built-in defaults" : file.readPath) +
           "\n";
}

// The instant of --time, or the clock's.
std::int64_t GivenOrNow(const ProgramArguments& arguments) {
    return arguments.time.value_or(static_cast<std::int64_t>(std::time(nullptr)));
}

// The targets, settings and overrides --to and --sun read alike.
TargetQuery QueryOf(const ProgramArguments& arguments) {
    TargetQuery query;
    for (const std::string& target : arguments.words)
        query.targets << QString::fromStdString(target);
    query.settingsPath = arguments.request.settingsPath;
    query.overrides = arguments.request.overrides;
    query.unit = arguments.request.rings.unit;
    query.countryFilePath = arguments.request.countryFilePath;
    query.format = arguments.rowFormat;
    return query;
}

int QuerySun(const ProgramArguments& arguments) {
    SunQuery query{QueryOf(arguments)};
    query.utcSeconds = GivenOrNow(arguments);
    return RunSunQuery(query);
}

int QueryTargets(const ProgramArguments& arguments) {
    // Headings without magnetic ones are the same at every instant.
    if (Given(arguments, "--time") && !arguments.request.magnetic)
        return Fail(2, QStringLiteral("--time is for --render, not --to without --magnetic"));
    TargetQuery query = QueryOf(arguments);
    if (arguments.request.magnetic) query.magneticUtcSeconds = GivenOrNow(arguments);
    return RunTargetQuery(query);
}

// Qt's own options and nothing else, behind the program's name, for the
// render's application; it may take them out of the list.
struct QtCommandLine {
    QtCommandLine(const char* program, const std::vector<std::string>& options) : words(options) {
        pointers.push_back(const_cast<char*>(program));
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(words.size()) + 1;
    }

    std::vector<std::string> words;
    std::vector<char*> pointers;
    int count = 0;
};

// One render: a bad request is told before Qt's application is made, the
// options the output has no use for once it is written.
int Render(const ProgramArguments& arguments, char* program) {
    RenderRequest request = arguments.request;
    request.sunUtcSeconds = GivenOrNow(arguments);
    QString error;
    if (!CheckRenderRequest(request, error)) return Fail(2, error);
    QtCommandLine qt(program, arguments.qtArguments);
    // Made after the reading starts, gone after it ends: its font database
    // frees the setup read, and would read a second one were it not read.
    std::optional<QGuiApplication> app;
    UseOffscreenPlatform();  // before the reading: the environment is settled
    RenderHeadStart headStart(request);
    MakeHeadlessApplication(app, qt.count, qt.pointers.data());
    int status = 0;
    if (!SettleRender(request, error, status)) return EndWithoutTeardown(Fail(status, error));
    if (!RunRender(request, headStart, error)) return EndWithoutTeardown(Fail(1, error));
    WarnOfIgnoredOptions(arguments);
    // Every file is settled now, committed or its temporary gone.
    return EndWithoutTeardown(0);
}

}  // namespace

bool IsProgramCommand(const QStringList& arguments) {
    for (const QString& word : arguments) {
        // --name=VALUE is found by its name.
        const QString name =
            word.startsWith(QLatin1String("--")) ? word.section(QLatin1Char('='), 0, 0) : word;
        const OptionRow* row = FindOption(name.toStdString());
        // The window's own, and --loc, which it reads too.
        const bool windowOption =
            row != nullptr && (row->use & kUsedByWindow) != 0 && row->group != OptionGroup::Program;
        if ((word.startsWith(QLatin1String("--")) && !windowOption) ||
            word == QLatin1String("-h") || word == QLatin1String("-?") ||
            word == QLatin1String("-v")) {
            return true;
        }
    }
    return false;
}

int ProgramMain(int& argc, char** argv) {
    UseEnvironmentLocale();
    // The words as given: a path that is not UTF-8 would not survive a QString.
    const std::vector<std::string> words(argv + 1, argv + argc);
    ProgramArguments arguments;
    const Options options = ReadOptionsFile(arguments);  // before the words, which override it
    QString error;
    if (!ParseProgramArguments(words, arguments, error)) return Fail(2, error);
    if (arguments.help) {
        const std::string_view program = argv[0];
        Print(HelpText(program.substr(program.rfind('/') + 1)) + "\n" + SettingsLookupText() +
              SettingsInUseText(arguments.request.settingsPath));
        return 0;
    }
    if (arguments.version) {
        Print("kartola " KARTOLA_VERSION "\n");
        return 0;
    }
    SayOptionsWarnings(options);
    if (arguments.query) return QueryTargets(arguments);
    if (arguments.sun) return QuerySun(arguments);
    if (arguments.rotator.action != RotatorAction::None) {
        return RunRotatorCommand(arguments.rotator, arguments.request.settingsPath,
                                 arguments.request.overrides);
    }
    return Render(arguments, argv[0]);
}
