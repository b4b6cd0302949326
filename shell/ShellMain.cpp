// The window and the printing commands, loaded by the program only when it
// needs them: the widgets and print support libraries they bring cost every
// headless render a tenth of its time to load.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/CommandLineSetup.h"
#include "cli/DataFiles.h"
#include "cli/ShellModule.h"
#include "shell/MainWindow.h"
#include "shell/MapPrinting.h"
#include "shell/TemplateDialog.h"

// At namespace scope, outside the C entry: the resource function keeps
// the C++ name its object file gives it.
static void LoadResources() { Q_INIT_RESOURCE(kartola); }

namespace {

// What the command line asks for, in the forms the option table in
// cli/OptionTable.cpp describes and --help prints (the window's rows).
struct ShellCommand {
    QString file;  // empty: a new document
    bool print = false;
    StartPlace start = StartPlace::Terminal;
    std::optional<PrintTarget> printTo;
};

// The command the arguments (without the program name) ask for; false with
// one line in `error` for arguments that fit no form.
bool ParseCommandLine(const QStringList& arguments, ShellCommand& command, QString& error) {
    static const QStringList kIgnored = {QStringLiteral("dde"), QStringLiteral("Unregister"),
                                         QStringLiteral("Unregserver"), QStringLiteral("Embedding"),
                                         QStringLiteral("Automation")};
    QStringList files;
    bool printTo = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--desktop")) {
            command.start = StartPlace::Desktop;
            continue;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            files << argument;
            continue;
        }
        const QString name = argument.mid(1);
        if (name == QLatin1String("p") || name == QLatin1String("pt")) {
            command.print = true;
            printTo = name == QLatin1String("pt");
        } else if (!kIgnored.contains(name, Qt::CaseInsensitive)) {
            error = QStringLiteral("unknown switch %1").arg(argument);
            return false;
        }
    }
    if (files.isEmpty() && !command.print) return true;
    if (files.size() != (printTo ? 4 : 1)) {
        error = printTo         ? QStringLiteral("-pt needs a file, a printer, a driver and a port")
                : command.print ? QStringLiteral("-p needs one file")
                                : QStringLiteral("give at most one file");
        return false;
    }
    command.file = files[0];
    if (printTo) command.printTo = PrintTarget{files[1], files[2], files[3]};
    return true;
}

// Qt aborts the process when no window system answers; a display that is
// named but does not answer is told in one line, with status 1.
void ExitWhenTheDisplayFails(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;  // Qt's own lines on the way there
    const QByteArray display =
        qEnvironmentVariableIsEmpty("DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "kartola: cannot open the display%s%s; "
                 "'kartola --render map.png' draws the map without one\n",
                 display.isEmpty() ? "" : " ", display.constData());
    std::_Exit(1);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int KartolaShellMain(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << WordText(argv[i]);
    ShellCommand command;
    QString error;
    if (!ParseCommandLine(arguments, command, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 2;
    }
    if (command.print) {
        KeepSeriousMessagesOnly();
        if (!HasDisplay()) UseOffscreenPlatform();
    } else if (!HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "kartola: no display to open a window on; "
                     "'kartola --render map.png' draws the map without one\n");
        return 1;
    }

    const QtMessageHandler messages = qInstallMessageHandler(ExitWhenTheDisplayFails);
    QApplication app(argc, argv);
    qInstallMessageHandler(messages);
    LoadResources();
    app.setApplicationName(QStringLiteral("kartola"));
    MainWindow window(command.start);
    if (command.print) {
        // Without windows: messages go to stderr, and the page is printed
        // without a dialog or status box.
        SendMessagesToStderr();
        if (!window.OpenDocument(command.file)) return 1;
        return PrintWithoutDialog(window.View(), window.Printer(), command.printTo) ? 0 : 1;
    }
    if (!window.OpenDocument(command.file)) return 1;
    window.show();
    window.activateWindow();
    return app.exec();
}
