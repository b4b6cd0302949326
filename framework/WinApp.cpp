/*
 * Ties the application together: one document template opens documents and builds their window,
 * and the application object holds the user's profile, the shared printer, help and the message
 * and file prompts. File > New and File > Open both end in the template's OpenDocumentFile, which
 * reuses the document, frame and view made by the first successful call. Profile settings are read
 * by LoadStdProfileSettings and written back when the application object is destroyed.
 */
#include "framework/WinApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <cstdio>

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/Resources.h"
#include "framework/View.h"

namespace {

constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kSettingsSection = "Settings";

// The application name serves as QSettings' organization and so names the INI file: it must be the
// same at load and at save.
QSettings Profile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::applicationName());
}

}  // namespace

CSingleDocTemplate::CSingleDocTemplate(CAppServices& app, UINT resourceId,
                                       std::function<std::unique_ptr<CDocument>()> makeDocument,
                                       std::function<std::unique_ptr<CFrameWnd>()> makeFrame,
                                       std::function<CView*()> makeView)
    : m_app(app),
      m_resourceId(resourceId),
      m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView)) {}

CSingleDocTemplate::~CSingleDocTemplate() = default;

// An empty path asks for a new document. The file is read before the frame is made, so a first
// open that fails shows no window.
CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    const bool first = m_document == nullptr;
    if (first) m_document = m_makeDocument();
    if (!path.isEmpty() && !m_document->OnOpenDocument(path)) {
        m_app.ShowMessage(QStringLiteral("Cannot open %1.").arg(path));
        // Only a document made by this call is dropped, so that the next call counts as the first
        // again; an existing one stays, as its view points to it.
        if (first) m_document.reset();
        return nullptr;
    }
    if (first) {
        m_frame = m_makeFrame();
        if (!m_frame->LoadFrame(m_resourceId)) return nullptr;
        CView* view = m_makeView();
        view->Create(m_document.get());
        m_frame->SetView(view, m_document.get());
    }
    if (path.isEmpty() && !m_document->OnNewDocument()) return nullptr;
    m_frame->UpdateTitle();
    m_frame->GetActiveView()->OnInitialUpdate();
    if (makeVisible) {
        m_frame->show();
        m_frame->activateWindow();
    }
    return m_document.get();
}

CWinApp::CWinApp(const ResourceSet& resources, const QString& title)
    : m_resources(resources), m_title(title) {
    // These defaults capture `this` and look up the main window when called, so they can be set
    // before a frame exists.
    ShowMessage = [this](const QString& text) { ShowMessageBox(text); };
    PromptForOpenFileName = [this] {
        return QFileDialog::getOpenFileName(GetMainWnd(), QStringLiteral("Open"));
    };
    PromptForSaveFileName = [this](const QString& current) {
        // The dialog asks before it replaces an existing file.
        return QFileDialog::getSaveFileName(GetMainWnd(), QStringLiteral("Save As"), current);
    };
    m_helpEngine = std::make_unique<CHtmlHelpEngine>();
}

CWinApp::~CWinApp() { SaveStdProfileSettings(); }

void CWinApp::ShowMessageBox(const QString& text) {
    if (m_bQuiet) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_title.toLower()), qPrintable(text));
        return;
    }
    // Over the box the user is working in, where there is one.
    QWidget* modal = QApplication::activeModalWidget();
    QMessageBox::information(modal != nullptr ? modal : GetMainWnd(), m_title, text);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    m_docTemplate = std::move(docTemplate);
}

CFrameWnd* CWinApp::GetMainWnd() const {
    return m_docTemplate ? m_docTemplate->GetFrame() : nullptr;
}

void CWinApp::LoadStdProfileSettings(int count) {
    m_maxRecentFiles = count;
    m_profileLoaded = true;
    QSettings profile = Profile();
    for (int i = 1; i <= count; ++i) {
        const QString file =
            profile.value(QStringLiteral("%1/File%2").arg(kRecentFileSection).arg(i)).toString();
        if (!file.isEmpty()) m_recentFiles << file;
    }
    m_previewPages =
        profile.value(QStringLiteral("%1/PreviewPages").arg(kSettingsSection), 1).toInt();
}

void CWinApp::AddToRecentFileList(const QString& path) {
    if (m_maxRecentFiles <= 0) return;
    // Removing the path first moves a known file to the front instead of listing it twice. With a
    // limit of 3, adding C to A, B, C gives C, A, B; adding D then drops B.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > m_maxRecentFiles) m_recentFiles.removeLast();
}

void CWinApp::SaveStdProfileSettings() {
    // Without a load the list is empty, and saving it would wipe the stored one.
    if (!m_profileLoaded) return;
    QSettings profile = Profile();
    // The section is cleared first: going from four files to two would otherwise leave File3 and
    // File4 behind.
    profile.remove(QString::fromLatin1(kRecentFileSection));
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        profile.setValue(QStringLiteral("%1/File%2").arg(kRecentFileSection).arg(i + 1),
                         m_recentFiles[i]);
    }
    profile.setValue(QStringLiteral("%1/PreviewPages").arg(kSettingsSection), m_previewPages);
}

void CWinApp::WinHelp(unsigned long context, unsigned command) {
    if (!m_helpEngine || !m_helpEngine->ShowHelp(m_helpFile, command, context)) {
        ShowMessage(QString::fromLatin1(AFX_IDP_FAILED_TO_LAUNCH_HELP_TEXT));
    }
}

QPrinter& CWinApp::GetPrinter() {
    // Made on first use and then kept, so that Print Setup and the view's print jobs share one
    // printer and its settings.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool CWinApp::OnCmdMsg(UINT command, bool run, bool& enabled) {
    static constexpr CommandEntry<CWinApp> kCommands[] = {
        {ID_FILE_NEW, &CWinApp::OnFileNew},
        {ID_FILE_OPEN, &CWinApp::OnFileOpen},
        {ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup},
        {ID_APP_EXIT, &CWinApp::OnAppExit},
    };
    return DispatchCommand<CWinApp>(this, kCommands, command, run, enabled);
}

void CWinApp::OnFileNew() {
    if (m_docTemplate) m_docTemplate->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen() {
    const QString path = PromptForOpenFileName();
    // A cancelled prompt gives an empty path, which must stop here: OpenDocumentFile would take it
    // as a request for a new document.
    if (!path.isEmpty() && m_docTemplate) m_docTemplate->OpenDocumentFile(path);
}

void CWinApp::OnFilePrintSetup() {
    QPrintDialog dialog(&GetPrinter(), GetMainWnd());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // It only chooses the printer, the paper and the orientation: its button
    // says OK, not "Print".
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    dialog.exec();  // what it chose stays with the printer for this run
}

void CWinApp::OnAppExit() {
    // Closing the frame, rather than quitting, sends it through its closeEvent, which can refuse.
    if (CFrameWnd* frame = GetMainWnd()) frame->close();
}
