#include <QApplication>

#include "app/HeadlessRender.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (IsRenderCommand(arguments)) {
        // No window: no display server is needed either.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return RenderMain(arguments);
    }
    QApplication app(argc, argv);
    return 0;
}
