#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "device/DeviceContext.h"
#include "framework/CmdTarget.h"
#include "framework/CreateStruct.h"

class CAppServices;
class CDocument;
class PipedOutputFile;
class QPrinter;
class QThread;

// Shown in place of the map when a redraw finds no memory for its picture;
// the next resize tries again.
inline constexpr const char* kNoMemoryText =
    "Not enough memory to draw the map at this window size.";

// The printer, driver and port of a command-line "print to".
struct CPrintTarget {
    QString printer;
    QString driver;
    QString port;
};

// What one print job is: direct (no dialog) or not, the pages to print,
// and the printer; for a command-line print, without a status box and
// perhaps to a named printer or port. m_bFailed tells how it went.
struct CPrintInfo {
    bool m_bDirect = false;
    bool m_bQuiet = false;  // no status box: the program runs without windows
    std::optional<CPrintTarget> m_printTo;
    bool m_bFailed = false;  // the job could not start, or its file not be written
    int m_nFromPage = 1;
    int m_nToPage = 0xffff;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true;
    QPrinter* m_pPrinter = nullptr;
};

// The view: the window's client, drawn by OnDraw on every printed page
// and by a screen pass on a drawing thread whenever it is invalidated or
// resized. The window shows the last finished picture meanwhile, so input
// is answered while a large map draws; at most one pass runs, and the
// sizes and invalidations that come during it are drawn by one more pass.
class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(CAppServices& app);
    ~CView() override;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    void Create(CDocument* document);
    CDocument* GetDocument() const { return m_document; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();

    // The whole client area is erased and repainted at the next paint.
    void Invalidate(bool erase = true);
    CRect GetClientRect() const;

    // Printing: the print loop asks these in turn.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    // The print dialog, or with m_bDirect the default (or named) printer.
    bool DoPreparePrinting(CPrintInfo* pInfo);

    void OnFilePrint();
    void OnFilePrintDirect();
    // Prepares and prints the job `info` describes; false when it failed
    // (and said why).
    bool Print(CPrintInfo& info);
    bool OnPanesEnabled() { return false; }

    // What a screen pass draws, made on the window's thread: it holds its
    // own copy of what it reads, as it runs on the drawing thread. The
    // default draws with OnDraw.
    virtual std::function<void(CDC*)> PrepareScreenPass();

    // Screen passes started so far, and whether one is running or due.
    int PassCount() const { return m_passes; }
    // The last finished picture; null while a redraw found no memory.
    const QImage& Picture() const { return m_picture; }
    bool IsDrawing() const;

protected:
    CAppServices& App() const { return m_app; }
    void paintEvent(QPaintEvent* event) override;
    // The picture a screen pass draws into, made on the drawing thread; null
    // when there is no memory for it.
    virtual QImage NewPicture(QSize size) const;
    // A screen pass has ended and Picture() is what it drew (null when
    // there was no memory for it).
    virtual void OnPictureShown() {}
    void mousePressEvent(QMouseEvent* event) override;

private:
    void RunPrintLoop(CPrintInfo& info);
    void StartScreenPass();
    void OnScreenPassDone(const QImage& picture, int generation);
    void OnScreenPassFailed(QSize size, int generation);
    // The client area, capped on each side as the command line caps --size.
    QSize PictureSize() const;

    CAppServices& m_app;
    CDocument* m_document = nullptr;
    QImage m_picture;    // the last finished screen pass
    QSize m_failedSize;  // a picture size there was no memory for
    int m_pictureGeneration = -1;
    int m_generation = 0;  // counts invalidations
    int m_passes = 0;
    QPointer<QThread> m_worker;  // the running screen pass
    std::shared_ptr<std::atomic<bool>> m_clickWaiting;
    std::unique_ptr<PipedOutputFile> m_printFile;  // the file port of a direct print
};
