// The window and the printing commands, loaded by the program only when it
// needs them: the widgets and print support libraries they bring cost every
// headless render a tenth of its time to load.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLineSetup.h"
#include "cli/DataFiles.h"
#include "cli/OptionParser.h"
#include "cli/ShellModule.h"
#include "shell/MainWindow.h"
#include "shell/MapPrinting.h"
#include "shell/MapView.h"
#include "shell/TemplateDialog.h"

// At namespace scope, outside the C entry: the resource function keeps
// the C++ name its object file gives it.
static void LoadResources() { Q_INIT_RESOURCE(kartola); }

namespace {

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
    const std::vector<std::string> words(argv + 1, argv + argc);
    WindowArguments command;
    QString error;
    if (!ParseWindowArguments(words, command, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 2;
    }
    const QString file = command.files.empty() ? QString() : WordText(command.files[0].c_str());
    std::optional<PrintTarget> printTo;
    if (command.printTo) {
        printTo =
            PrintTarget{WordText(command.files[1].c_str()), WordText(command.files[2].c_str()),
                        WordText(command.files[3].c_str())};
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
    MainWindow window(command.desktop ? StartPlace::Desktop : StartPlace::Terminal,
                      command.settingsPath);
    if (command.print) {
        // Without windows: messages go to stderr, and the page is printed
        // without a dialog or status box.
        SendMessagesToStderr();
        if (!window.OpenDocument(file)) return 1;
        if (command.greyLine) {
            window.View().SetSunInstant(
                command.time.value_or(static_cast<std::int64_t>(std::time(nullptr))));
        } else if (command.time) {
            std::fprintf(stderr, "kartola: --time is for --grayline: ignored\n");
        }
        return PrintWithoutDialog(window.View(), window.Printer(), printTo) ? 0 : 1;
    }
    if (!window.OpenDocument(file)) return 1;
    window.show();
    window.activateWindow();
    return app.exec();
}
