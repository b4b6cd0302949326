// The window and the printing commands, loaded by the program only when it
// needs them: the widgets and print support libraries they bring cost every
// headless render a tenth of its time to load.
#include <QApplication>
#include <cstdio>

#include "app/CommandLineSetup.h"
#include "app/KartolaApp.h"
#include "app/ShellModule.h"
#include "framework/CommandLineInfo.h"

// At namespace scope, outside the C entry: the resource function keeps
// the C++ name its object file gives it.
static void LoadResources() { Q_INIT_RESOURCE(kartola); }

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
        std::fprintf(stderr, "kartola: no display to open a window on; "
                             "'kartola --render map.png' draws the map without one\n");
        return 1;
    }

    QApplication app(argc, argv);
    LoadResources();
    app.setApplicationName(QStringLiteral("kartola"));
    CKartolaApp theApp(arguments);
    if (!theApp.InitInstance()) return theApp.ExitStatus();
    return app.exec();
}
