#include <QApplication>
#include <cstdio>

#include "app/HeadlessRender.h"
#include "app/KartolaApp.h"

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
void RunWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSeriousMessages);
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (IsRenderCommand(arguments)) {
        RunWithoutDisplay();
        QGuiApplication app(argc, argv);
        return RenderMain(arguments);
    }
    const bool printing = arguments.contains(QStringLiteral("-p")) || arguments.contains(QStringLiteral("-pt"));
    if (printing && !HasDisplay()) RunWithoutDisplay();

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(kartola);
    app.setApplicationName(QStringLiteral("kartola"));
    CKartolaApp theApp(arguments);
    if (!theApp.InitInstance()) return theApp.ExitStatus();
    return app.exec();
}
