#include <QApplication>

#include "app/HeadlessRender.h"

namespace {

// On the command line stderr carries our own messages only; Qt's notes
// about the environment (no runtime folder, no session) would bury them.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(message));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (IsRenderCommand(arguments)) {
        // No window: no display server is needed either.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepSeriousMessages);
        QGuiApplication app(argc, argv);
        return RenderMain(arguments);
    }
    QApplication app(argc, argv);
    return 0;
}
