// The window and the printing commands, loaded by the program only when it
// needs them: the widgets and print support libraries they bring cost every
// headless render a tenth of its time to load.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/KartolaApp.h"
#include "cli/CommandLineSetup.h"
#include "cli/ShellModule.h"
#include "framework/CommandLineInfo.h"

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
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    CCommandLineInfo info;
    QString error;
    if (!ParseCommandLine(arguments, info, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 2;
    }
    const bool printing = info.m_nShellCommand == CCommandLineInfo::FilePrint ||
                          info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    if (printing) {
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
    CKartolaApp theApp(arguments);
    if (!theApp.InitInstance()) return theApp.ExitStatus();
    return app.exec();
}
