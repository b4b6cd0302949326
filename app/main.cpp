#include <QGuiApplication>
#include <csignal>

#include "app/CommandLineSetup.h"
#include "app/ProgramOptions.h"
#include "app/ShellModule.h"

int main(int argc, char* argv[]) {
    // A reader of an output pipe that goes away makes a failed write, said
    // as such, rather than an end without a word that leaves files behind.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!IsProgramCommand(arguments)) return RunShellModule(argc, argv);
    UseOffscreenPlatform();
    KeepSeriousMessagesOnly();
    QGuiApplication app(argc, argv);
    // The paths as given: a name that is not UTF-8 would not survive a QString.
    return ProgramMain(std::vector<std::string>(argv + 1, argv + argc));
}
