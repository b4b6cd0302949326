#pragma once

#include <QStringList>

#include "framework/Dialog.h"
#include "framework/WinApp.h"

// The About box: version and authors.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    CAboutDlg(CAppServices& app, QWidget* parent);
};

// The application: registers the document template and runs the command
// line; About is its own command.
class CKartolaApp : public CWinApp {
public:
    explicit CKartolaApp(const QStringList& arguments);

    bool InitInstance() override;
    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;
    void OnAppAbout();

    // The exit status when InitInstance ended the program: 0 after a
    // command-line print that went through.
    int ExitStatus() const { return m_exitStatus; }

private:
    QStringList m_arguments;
    int m_exitStatus = 0;
};
