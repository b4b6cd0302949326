#include <QGuiApplication>

#include "app/CommandLineSetup.h"
#include "app/ProgramOptions.h"
#include "app/ShellModule.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!IsProgramCommand(arguments)) return RunShellModule(argc, argv);
    UseOffscreenPlatform();
    KeepSeriousMessagesOnly();
    QGuiApplication app(argc, argv);
    return ProgramMain(arguments);
}
