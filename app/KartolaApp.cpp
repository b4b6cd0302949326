#include "app/KartolaApp.h"

#include "app/KartolaDoc.h"
#include "app/KartolaResources.h"
#include "app/KartolaView.h"
#include "app/MainFrame.h"
#include "cli/DataFiles.h"
#include "framework/CommandLineInfo.h"

CAboutDlg::CAboutDlg(CAppServices& app, QWidget* parent) : CDialog(app, IDD_ABOUTBOX, parent) {}

CKartolaApp::CKartolaApp(const QStringList& arguments)
    : CWinApp(KartolaResources(), KartolaResources().String(AFX_IDS_APP_TITLE)),
      m_arguments(arguments) {
    SetHelpFile(FindShippedDataFile(QStringLiteral("kartola-help.html")));
}

bool CKartolaApp::InitInstance() {
    LoadStdProfileSettings(4);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        *this, IDR_MAINFRAME, [this] { return std::make_unique<CKartolaDoc>(*this); },
        [this] { return std::make_unique<CMainFrame>(*this); },
        [this] { return new CKartolaView(*this); }));

    CCommandLineInfo info;
    QString error;
    if (!ParseCommandLine(m_arguments, info, error)) {
        RunWithoutWindows();
        ShowMessage(error);
        m_exitStatus = 2;
        return false;
    }
    return ProcessShellCommand(*this, info, m_exitStatus);
}

bool CKartolaApp::OnCmdMsg(UINT command, bool run, bool& enabled) {
    static constexpr CommandEntry<CKartolaApp> kCommands[] = {
        {ID_APP_ABOUT, &CKartolaApp::OnAppAbout},
    };
    return DispatchCommand<CKartolaApp>(this, kCommands, command, run, enabled) ||
           CWinApp::OnCmdMsg(command, run, enabled);
}

void CKartolaApp::OnAppAbout() {
    CAboutDlg aboutDlg(*this, GetMainWnd());
    aboutDlg.DoModal();
}
