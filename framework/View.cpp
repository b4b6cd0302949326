#include "framework/View.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>

#include "device/QtDeviceContext.h"
#include "framework/AppServices.h"
#include "framework/Document.h"
#include "framework/PipedOutputFile.h"

using win::HCURSOR;
using win::IDC_WAIT;
using win::LoadCursor;

namespace {

// The window's device, drawn on the drawing thread: the screen's facts,
// the application's wait cursor, and the left clicks made on the view
// since the pass began.
class WindowDeviceContext : public QtDeviceContext {
public:
    WindowDeviceContext(QPainter& painter, const Facts& facts,
                        std::shared_ptr<std::atomic<bool>> clickWaiting)
        : QtDeviceContext(painter, facts), m_clickWaiting(std::move(clickWaiting)) {}
    ~WindowDeviceContext() override {
        while (m_overrides-- > 0) PostCursor(false);
    }

    HCURSOR SetCursor(HCURSOR cursor) override {
        if (cursor == LoadCursor(IDC_WAIT)) {
            PostCursor(true);
            ++m_overrides;
        } else if (m_overrides > 0) {
            PostCursor(false);
            --m_overrides;
        }
        return QtDeviceContext::SetCursor(cursor);
    }

    int PeekLeftButtonDown() override { return m_clickWaiting->load() ? 1 : 0; }
    // A click, or the window closing, ends even a long record at once.
    bool QueryAbort() override { return m_clickWaiting->load(); }

private:
    // The cursor belongs to the window's thread.
    static void PostCursor(bool wait) {
        QMetaObject::invokeMethod(
            qApp,
            [wait] {
                if (wait) {
                    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                } else {
                    QGuiApplication::restoreOverrideCursor();
                }
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<std::atomic<bool>> m_clickWaiting;
    int m_overrides = 0;
};

// The printer's device while the status dialog shows: the pass asks it
// every few thousand points whether to stop, and it lets the dialog's
// Cancel be pressed meanwhile.
class PrintDeviceContext : public QtDeviceContext {
public:
    PrintDeviceContext(QPainter& painter, const Facts& facts, QProgressDialog* status)
        : QtDeviceContext(painter, facts), m_status(status) {
        m_sinceEvents.start();
    }

    bool QueryAbort() override {
        if (m_status == nullptr) return false;
        if (m_sinceEvents.elapsed() >= kEventsEveryMs) {
            QCoreApplication::processEvents();
            m_sinceEvents.restart();
        }
        return m_status->wasCanceled();
    }

private:
    static constexpr qint64 kEventsEveryMs = 40;
    QProgressDialog* m_status;
    QElapsedTimer m_sinceEvents;
};

QtDeviceContext::Facts PrinterFacts(QPrinter& printer, const CRect& client) {
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.numColors = printer.colorMode() == QPrinter::Color ? -1 : 2;
    facts.horzRes = printer.width();
    facts.vertRes = printer.height();
    facts.client = client;
    return facts;
}

// A port that names a file: the page goes there as PDF.
bool IsFilePort(const QString& port) {
    return port.contains(QLatin1Char('/')) ||
           port.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// Points the printer at the command line's target, or the default printer.
// A file port is written through `file`, whole or not at all; false with
// the reason in `why` when it cannot be.
bool SelectDirectPrinter(QPrinter& printer, const CPrintInfo& info,
                         std::unique_ptr<PipedOutputFile>& file, QString& why) {
    if (!info.m_printTo) {
        if (!QPrinterInfo::defaultPrinter().isNull()) return true;
        why = QStringLiteral("there is no default printer (lpoptions -d QUEUE sets one)");
        return false;
    }
    if (IsFilePort(info.m_printTo->port)) {
        file = std::make_unique<PipedOutputFile>();
        if (!file->Open(QFile::encodeName(info.m_printTo->port).toStdString())) {
            why = QStringLiteral("cannot write %1: %2")
                      .arg(info.m_printTo->port, QString::fromLocal8Bit(file->Error()));
            file.reset();
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file->FileName());
        return true;
    }
    if (QPrinterInfo::printerInfo(info.m_printTo->printer).isNull()) {
        why = QStringLiteral("there is no printer queue named %1").arg(info.m_printTo->printer);
        return false;
    }
    printer.setPrinterName(info.m_printTo->printer);
    return true;
}

// The framework's message for a job that cannot start, with its reason.
QString PrintFailedMessage(const QString& why) {
    const QString text = QString::fromLatin1(AFX_IDP_PRINT_FAILED_TEXT);
    return why.isEmpty() ? text : text.chopped(1) + QStringLiteral(": ") + why + QLatin1Char('.');
}

// Where the page goes, as the status box names it: a command line's file
// port is written through a pipe, whose name means nothing to the user.
QString PrinterName(const QPrinter& printer, const CPrintInfo& info) {
    if (printer.outputFormat() != QPrinter::PdfFormat) return printer.printerName();
    return info.m_printTo ? info.m_printTo->port : printer.outputFileName();
}

// The printing status box: the document, the printer and Cancel. The page
// is drawn on this thread right after, so the box is shown and painted
// before that, not left for the event loop to paint when the page is done.
std::unique_ptr<QProgressDialog> ShowPrintingStatus(const QString& document,
                                                    const QString& printerName,
                                                    const QString& title, QWidget* parent) {
    auto status = std::make_unique<QProgressDialog>(
        QStringLiteral("Printing %1\non %2").arg(document, printerName), QStringLiteral("Cancel"),
        0, 0, parent);
    status->setWindowTitle(title);
    // Events run during the pass, so that Cancel can be pressed: nothing
    // else may be used meanwhile.
    status->setWindowModality(Qt::ApplicationModal);
    status->setMinimumDuration(0);
    status->show();
    constexpr int kMostWaitMs = 1000;
    QElapsedTimer waited;
    waited.start();
    while (!status->windowHandle()->isExposed() && waited.elapsed() < kMostWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    status->repaint();
    return status;
}

}  // namespace

CView::CView(CAppServices& app)
    : m_app(app), m_clickWaiting(std::make_shared<std::atomic<bool>>(false)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
}

CView::~CView() {
    if (m_worker) {
        m_clickWaiting->store(true);  // the records stop; the pass ends soon
        m_worker->wait();
    }
}

bool CView::PreCreateWindow(CREATESTRUCT&) { return true; }

void CView::Create(CDocument* document) {
    m_document = document;
    CREATESTRUCT cs;
    PreCreateWindow(cs);
    setObjectName(cs.lpszName);
    setWindowTitle(cs.lpszName);
}

void CView::OnInitialUpdate() { Invalidate(true); }

void CView::Invalidate(bool) {
    ++m_generation;
    update();
}

CRect CView::GetClientRect() const { return CRect{0, 0, width(), height()}; }

QSize CView::PictureSize() const {
    return QSize(std::clamp(width(), 1, kMaxImageSide), std::clamp(height(), 1, kMaxImageSide));
}

void CView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_failedSize == PictureSize()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromLatin1(kNoMemoryText));
        return;
    }
    if (!m_picture.isNull()) painter.drawImage(0, 0, m_picture);
    if (IsDrawing()) StartScreenPass();
}

QImage CView::NewPicture(QSize size) const { return QImage(size, QImage::Format_RGB32); }

bool CView::IsDrawing() const {
    if (m_worker) return true;
    if (m_failedSize == PictureSize()) return false;  // until the next resize
    return m_pictureGeneration != m_generation || m_picture.size() != PictureSize();
}

std::function<void(CDC*)> CView::PrepareScreenPass() {
    return [this](CDC* dc) { OnDraw(dc); };
}

void CView::StartScreenPass() {
    if (m_worker) return;  // its end starts the next pass if this one is still due
    ++m_passes;
    m_clickWaiting->store(false);
    const int generation = m_generation;
    QtDeviceContext::Facts facts;
    const QScreen* display = screen();
    facts.numColors = display && display->depth() <= 8 ? 1 << display->depth() : -1;
    facts.horzRes = display ? display->geometry().width() : width();
    facts.vertRes = display ? display->geometry().height() : height();
    const QSize size = PictureSize();
    facts.client = CRect{0, 0, std::min(width(), size.width()), std::min(height(), size.height())};
    auto draw = PrepareScreenPass();
    auto clickWaiting = m_clickWaiting;
    QPointer<CView> view(this);
    m_worker = QThread::create([=, this] {
        QImage picture = NewPicture(size);
        if (picture.isNull()) {  // no memory for it
            QMetaObject::invokeMethod(
                qApp,
                [view, size, generation] {
                    if (view) view->OnScreenPassFailed(size, generation);
                },
                Qt::QueuedConnection);
            return;
        }
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            WindowDeviceContext dc(painter, facts, clickWaiting);
            draw(&dc);
        }
        QMetaObject::invokeMethod(
            qApp,
            [view, picture, generation] {
                if (view) view->OnScreenPassDone(picture, generation);
            },
            Qt::QueuedConnection);
    });
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void CView::OnScreenPassDone(const QImage& picture, int generation) {
    if (m_worker) m_worker->wait();
    m_worker = nullptr;
    m_failedSize = QSize();
    m_picture = picture;
    m_pictureGeneration = generation;
    OnPictureShown();
    update();
}

void CView::OnScreenPassFailed(QSize size, int generation) {
    OnScreenPassDone(QImage(), generation);
    m_failedSize = size;
}

void CView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_worker) m_clickWaiting->store(true);
    QWidget::mousePressEvent(event);
}

bool CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // Without a page count the loop ends after page 1.
    if (pInfo != nullptr && pInfo->m_nCurPage > 1) pInfo->m_bContinuePrinting = false;
}

bool CView::DoPreparePrinting(CPrintInfo* pInfo) {
    QPrinter& printer = m_app.GetPrinter();
    if (pInfo->m_bDirect) {
        QString why;
        if (!SelectDirectPrinter(printer, *pInfo, m_printFile, why)) {
            m_app.ShowMessage(PrintFailedMessage(why));
            pInfo->m_bFailed = true;
            return false;
        }
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, 1);
        if (dialog.exec() != QDialog::Accepted) return false;
        if (printer.printRange() == QPrinter::PageRange) {
            pInfo->m_nFromPage = printer.fromPage();
            pInfo->m_nToPage = printer.toPage();
        }
    }
    pInfo->m_pPrinter = &printer;
    return true;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    Print(info);
}

void CView::OnFilePrintDirect() {
    CPrintInfo info;
    info.m_bDirect = true;
    Print(info);
}

bool CView::Print(CPrintInfo& info) {
    if (OnPreparePrinting(&info)) RunPrintLoop(info);
    return !info.m_bFailed;
}

void CView::RunPrintLoop(CPrintInfo& info) {
    if (info.m_nFromPage > 1 || info.m_nToPage < 1) return;  // the range holds no page
    QPrinter& printer = *info.m_pPrinter;
    printer.setDocName(m_app.GetTitle());
    const std::unique_ptr<PipedOutputFile> file = std::move(m_printFile);
    QPainter painter;
    if (!painter.begin(&printer)) {
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
        m_app.ShowMessage(PrintFailedMessage(
            toFile ? QStringLiteral("cannot write %1").arg(PrinterName(printer, info))
                   : QString()));
        info.m_bFailed = true;
        return;
    }
    std::unique_ptr<QProgressDialog> status;
    if (!info.m_bQuiet) {
        const QString document = m_document != nullptr ? m_document->GetTitle() : m_app.GetTitle();
        status = ShowPrintingStatus(document, PrinterName(printer, info), m_app.GetTitle(), this);
    }
    bool cancelled = false;
    {
        PrintDeviceContext dc(painter, PrinterFacts(printer, GetClientRect()), status.get());
        OnBeginPrinting(&dc, &info);
        for (info.m_nCurPage = 1; info.m_bContinuePrinting && !cancelled; ++info.m_nCurPage) {
            OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) break;
            cancelled = status && status->wasCanceled();
            if (!cancelled) OnDraw(&dc);
            cancelled = cancelled || (status && status->wasCanceled());
        }
        OnEndPrinting(&dc, &info);
    }
    if (cancelled) printer.abort();
    painter.end();
    if (file && (cancelled || !file->Commit())) {
        if (!cancelled) {
            m_app.ShowMessage(
                QStringLiteral("cannot write %1: %2")
                    .arg(info.m_printTo->port, QString::fromLocal8Bit(file->Error())));
            info.m_bFailed = true;
        }
        file->Cancel();
    }
}
