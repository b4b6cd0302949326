#include "app/KartolaApp.h"

#include "app/DataFiles.h"
#include "app/KartolaDoc.h"
#include "app/KartolaView.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "framework/CommandLineInfo.h"
#include "framework/ResourceSet.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, AfxGetApp()->GetMainWnd()) {}

CKartolaApp::CKartolaApp(const QStringList& arguments)
    : CWinApp((AfxSetResources(&KartolaResources()), AfxLoadString(AFX_IDS_APP_TITLE))),
      m_arguments(arguments) {
    SetHelpFile(FindShippedDataFile(QStringLiteral("kartola-help.html")));
}

bool CKartolaApp::InitInstance() {
    LoadStdProfileSettings(4);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CKartolaDoc>(); },
        [] { return std::make_unique<CMainFrame>(); }, [] { return new CKartolaView; }));

    CCommandLineInfo info;
    QString error;
    if (!ParseCommandLine(m_arguments, info, error)) {
        m_bQuiet = true;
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
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
