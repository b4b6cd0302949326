#pragma once

#include <QString>
#include <QStringList>

class CWinApp;

// What the command line asks for:
//   (nothing)                          a new document in the main window
//   FILE                               FILE opened as the document
//   -p FILE                            FILE printed on the default printer
//   -pt FILE PRINTER DRIVER PORT       FILE printed on PRINTER; a PORT that
//                                      names a file (a path, or *.pdf) gets
//                                      the page as PDF
// "-dde", "-Unregister", "-Unregserver", "-Embedding" and "-Automation" are
// accepted and do nothing: the program registers nothing with the desktop.
struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
};

// Fills `info` from the arguments (without the program name); false with
// one line in `error` for arguments that fit no form.
bool ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info, QString& error);

// Runs the command line's action. False ends the program: after a print,
// or when the file cannot be opened; `exitStatus` is then 0 for a print
// that went through and 1 for a failure.
bool ProcessShellCommand(CWinApp& app, const CCommandLineInfo& info, int& exitStatus);
