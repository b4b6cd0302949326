#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/AppServices.h"

class CDocument;
class CFrameWnd;
class CView;
class QPrinter;

// Ties the document, main frame and view of a single-document program
// together: one of each, reused by every later new or opened document.
class CSingleDocTemplate {
public:
    CSingleDocTemplate(CAppServices& app, UINT resourceId,
                       std::function<std::unique_ptr<CDocument>()> makeDocument,
                       std::function<std::unique_ptr<CFrameWnd>()> makeFrame,
                       std::function<CView*()> makeView);
    ~CSingleDocTemplate();

    // A new document when `path` is empty, else the file opened as the
    // document. Creates the frame and view the first time; shows the frame
    // unless `makeVisible` is false. Returns the document, or nullptr when
    // the file cannot be opened (the framework has said so).
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }
    UINT GetResourceId() const { return m_resourceId; }

private:
    CAppServices& m_app;
    UINT m_resourceId;
    std::function<std::unique_ptr<CDocument>()> m_makeDocument;
    std::function<std::unique_ptr<CFrameWnd>()> m_makeFrame;
    std::function<CView*()> m_makeView;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
};

// The application object: document template, profile (recent files), help,
// the printer chosen by Print Setup, and the framework's messages.
class CWinApp : public CAppServices {
public:
    CWinApp(const ResourceSet& resources, const QString& title);
    ~CWinApp() override;

    // Runs the program's start-up; false ends the program at once.
    virtual bool InitInstance() = 0;

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
    CFrameWnd* GetMainWnd() const;

    // Profile: the recent-file list (`count` entries) and preview page count,
    // read now and written when the application ends.
    void LoadStdProfileSettings(int count);
    void AddToRecentFileList(const QString& path) override;
    const QStringList& GetRecentFiles() const { return m_recentFiles; }

    // Says "Failed to launch help." when the engine cannot show the topic.
    void WinHelp(unsigned long context, unsigned command = HELP_CONTEXT) override;
    void SetHelpEngine(std::unique_ptr<CHelpEngine> engine) { m_helpEngine = std::move(engine); }
    const QString& GetHelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& path) { m_helpFile = path; }

    // The printer later prints go to: the default printer until Print Setup
    // chooses another in this run.
    QPrinter& GetPrinter() override;
    const ResourceSet& Resources() const override { return m_resources; }

    // A message box over the modal box that is open, else over the main
    // window; one line on stderr while the program runs without windows.
    void ShowMessageBox(const QString& text);
    // The open dialog, replaceable for tests; an empty answer is Cancel.
    std::function<QString()> PromptForOpenFileName;

    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();

    const QString& GetTitle() const override { return m_title; }
    // From now on messages go to stderr: the program runs without windows
    // (a command-line print, or a command line that fits no form).
    void RunWithoutWindows() { m_bQuiet = true; }

private:
    void SaveStdProfileSettings();

    const ResourceSet& m_resources;
    QString m_title;
    bool m_bQuiet = false;
    QString m_helpFile;
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
    std::unique_ptr<CHelpEngine> m_helpEngine;
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_recentFiles;
    int m_maxRecentFiles = 0;
    int m_previewPages = 0;
    bool m_profileLoaded = false;
};
