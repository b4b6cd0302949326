#include <QApplication>
#include <cstdio>

#include "app/HeadlessRender.h"
#include "app/KartolaApp.h"
#include "platform/CommandLineInfo.h"

namespace {

// On the command line stderr carries our own messages only; Qt's notes
// about the environment (no runtime folder, no session) would bury them.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(message));
    }
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Work without a window needs no display server either.
void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (IsRenderCommand(arguments)) {
        UseOffscreenPlatform();
        qInstallMessageHandler(KeepSeriousMessages);
        QGuiApplication app(argc, argv);
        return RenderMain(arguments);
    }
    CCommandLineInfo info;
    QString error;
    if (!ParseCommandLine(arguments, info, error)) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(error));
        return 2;
    }
    const bool printing = info.m_nShellCommand == CCommandLineInfo::FilePrint ||
                          info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    if (printing) {
        qInstallMessageHandler(KeepSeriousMessages);
        if (!HasDisplay()) UseOffscreenPlatform();
    } else if (!HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "kartola: no display to open a window on; "
                             "'kartola --render map.png' draws the map without one\n");
        return 1;
    }

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(kartola);
    app.setApplicationName(QStringLiteral("kartola"));
    CKartolaApp theApp(arguments);
    if (!theApp.InitInstance()) return theApp.ExitStatus();
    return app.exec();
}
