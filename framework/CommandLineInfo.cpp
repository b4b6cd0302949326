/*
 * Turns the argument list into a command with its file and printer names, then carries that
 * command out. Parsing first sorts the arguments into switches and plain words and checks the
 * number of words afterwards, so a switch may stand before or after its file. The window commands
 * only open a document. The print commands open the file, hand a job to the active view and then
 * have the program end with a status.
 */
#include "framework/CommandLineInfo.h"

#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace {

bool IsIgnoredSwitch(const QString& name) {
    static const QStringList kIgnored = {QStringLiteral("dde"), QStringLiteral("Unregister"),
                                         QStringLiteral("Unregserver"), QStringLiteral("Embedding"),
                                         QStringLiteral("Automation")};
    return kIgnored.contains(name, Qt::CaseInsensitive);
}

}  // namespace

bool ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info, QString& error) {
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a file name, not as a switch.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            files << argument;
            continue;
        }
        const QString name = argument.mid(1);
        // "-p" and "-pt" must match in case, unlike the ignored switches; when both are given, the
        // later one wins.
        if (name == QLatin1String("p")) {
            info.m_nShellCommand = CCommandLineInfo::FilePrint;
        } else if (name == QLatin1String("pt")) {
            info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        } else if (!IsIgnoredSwitch(name)) {
            error = QStringLiteral("unknown switch %1").arg(argument);
            return false;
        }
    }
    const qsizetype wanted = info.m_nShellCommand == CCommandLineInfo::FilePrintTo ? 4 : 1;
    // No words at all is right only without a print switch: "-p" alone has 0 words where 1 is
    // wanted and is refused below.
    if (files.isEmpty() && info.m_nShellCommand == CCommandLineInfo::FileNew) return true;
    if (files.size() != wanted) {
        error = info.m_nShellCommand == CCommandLineInfo::FilePrintTo
                    ? QStringLiteral("-pt needs a file, a printer, a driver and a port")
                : info.m_nShellCommand == CCommandLineInfo::FilePrint
                    ? QStringLiteral("-p needs one file")
                    : QStringLiteral("give at most one file");
        return false;
    }
    // FileNew is the default, so here it means that no print switch was given; the one file turns
    // it into FileOpen.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = files[0];
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        info.m_strPrinterName = files[1];
        info.m_strDriverName = files[2];
        info.m_strPortName = files[3];
    }
    return true;
}

bool ProcessShellCommand(CWinApp& app, const CCommandLineInfo& info, int& exitStatus) {
    CSingleDocTemplate* docTemplate = app.GetDocTemplate();
    // Failure is the status until a print succeeds, so every early return reports 1.
    exitStatus = 1;
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            return docTemplate->OpenDocumentFile(QString()) != nullptr;
        case CCommandLineInfo::FileOpen:
            return docTemplate->OpenDocumentFile(info.m_strFileName) != nullptr;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            break;
    }
    app.RunWithoutWindows();
    CPrintInfo job;
    job.m_bDirect = true;
    job.m_bQuiet = true;
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        job.m_printTo =
            CPrintTarget{info.m_strPrinterName, info.m_strDriverName, info.m_strPortName};
    }
    if (docTemplate->OpenDocumentFile(info.m_strFileName, false) == nullptr) return false;
    // False is returned even after a good print, because it is what ends the program; only the
    // status tells the outcome.
    exitStatus = app.GetMainWnd()->GetActiveView()->Print(job) ? 0 : 1;
    return false;
}
