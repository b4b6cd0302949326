#include <QStringList>
#include <csignal>

#include "cli/CommandLineSetup.h"
#include "cli/ProgramOptions.h"
#include "cli/ShellModule.h"

int main(int argc, char* argv[]) {
    // A reader of an output pipe that goes away makes a failed write, said
    // as such, rather than an end without a word that leaves files behind.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!IsProgramCommand(arguments)) return RunShellModule(argc, argv);
    KeepSeriousMessagesOnly();
    return ProgramMain(argc, argv);
}
