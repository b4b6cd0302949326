#include "shell/MapPrinting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QWindow>
#include <memory>

#include "cli/BearingTableSource.h"
#include "cli/DataFiles.h"
#include "cli/TableChoice.h"
#include "device/QtDeviceContext.h"
#include "device/TextDecoding.h"
#include "files/PipedOutputFile.h"
#include "render/BearingTable.h"
#include "settings/MapRequestFromSettings.h"
#include "shell/MapView.h"
#include "shell/TemplateDialog.h"
#include "shell/WindowData.h"

namespace {

// The printer's device while the status box shows: the pass asks it every
// few thousand points whether to stop, and it lets the box's Cancel be
// pressed meanwhile.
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

QtDeviceContext::Facts PrinterFacts(QPrinter& printer, const QWidget& view) {
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.numColors = printer.colorMode() == QPrinter::Color ? -1 : 2;
    facts.horzRes = printer.width();
    facts.vertRes = printer.height();
    facts.client = CRect{0, 0, view.width(), view.height()};
    return facts;
}

// The message for a job that cannot start, with its reason.
QString PrintFailedMessage(const QString& why) {
    const QString text = QString::fromLatin1(kPrintFailedText);
    return why.isEmpty() ? text : text.chopped(1) + QStringLiteral(": ") + why + QLatin1Char('.');
}

QString CannotWrite(const QString& path, const PipedOutputFile& file) {
    return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(file.Error()));
}

// What the status box says is printed: the map by its place, then the
// document, which names nothing a user chose unless it was opened or saved.
QString PrintingWhat(MapView& view, const QString& document) {
    const QString place = DecodeText(view.Settings().m_szLocation).trimmed();
    const QString map = place.isEmpty() ? QStringLiteral("map") : QStringLiteral("map of ") + place;
    return QStringLiteral("Printing %1 (%2)").arg(map, document);
}

// The printing status box: the map, the document, the printer and Cancel.
// The page is drawn on this thread right after, so the box is shown and
// painted before that, not left for the event loop to paint when the page
// is done.
std::unique_ptr<QProgressDialog> ShowPrintingStatus(const QString& what, const QString& printerName,
                                                    QWidget* parent) {
    auto status = std::make_unique<QProgressDialog>(
        QStringLiteral("%1\non %2").arg(what, printerName), QStringLiteral("Cancel"), 0, 0, parent);
    status->setWindowTitle(kTitle);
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

// The map, then the table of `tableLines` (if any) beside it or on further
// pages.
void DrawPage(MapView& view, QPrinter& printer, const std::vector<std::string>& tableLines,
              QPainter& painter, QProgressDialog* status) {
    QtDeviceContext::Facts facts = PrinterFacts(printer, view);
    const int pageWidth = facts.horzRes;
    const BearingTablePlace place = PlaceBearingTable(tableLines, pageWidth, facts.vertRes);
    // Beside the table the map is laid out as on a narrower page.
    facts.horzRes = place.mapWidth;
    PrintDeviceContext dc(painter, facts, status);
    view.DrawMap(dc);
    if (status != nullptr && status->wasCanceled()) return;
    DrawBearingTable(dc, tableLines, place.besideMap, pageWidth, facts.vertRes, place.fontHeight);
}

// Prints the map on `printer`; a PDF it makes goes through `file` when
// there is one. `where` names the printer or file; without a `document`
// no status box shows. False when the page could not be made (said why).
bool PrintPage(MapView& view, QPrinter& printer, const std::vector<std::string>& tableLines,
               PipedOutputFile* file, const QString& where, const QString& document) {
    printer.setDocName(kTitle);
    QPainter painter;
    if (!painter.begin(&printer)) {
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
        ShowMessage(
            PrintFailedMessage(toFile ? QStringLiteral("cannot write %1").arg(where) : QString()));
        return false;
    }
    std::unique_ptr<QProgressDialog> status;
    if (!document.isNull()) status = ShowPrintingStatus(PrintingWhat(view, document), where, &view);
    bool cancelled = status && status->wasCanceled();
    if (!cancelled) DrawPage(view, printer, tableLines, painter, status.get());
    cancelled = cancelled || (status && status->wasCanceled());
    if (cancelled) printer.abort();
    painter.end();
    if (file == nullptr) return true;
    if (cancelled) {
        file->Cancel();
        return true;
    }
    if (file->Commit()) return true;
    ShowMessage(CannotWrite(where, *file));
    return false;
}

// A port that names a file: the page goes there as PDF.
bool IsFilePort(const QString& port) {
    return port.contains(QLatin1Char('/')) ||
           port.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// Points the printer at the file `path` through `file`, which writes it
// whole or not at all; false (said why) when it cannot be written.
bool PrintIntoFile(QPrinter& printer, PipedOutputFile& file, const QString& path) {
    if (!file.Open(WordBytes(path))) {
        ShowMessage(PrintFailedMessage(CannotWrite(path, file)));
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.FileName()));
    return true;
}

// The view's printed table; false, said why, when it cannot be read.
bool ReadTable(const MapView& view, std::vector<std::string>& lines) {
    QString why;
    if (ReadPrintedTable(view, view.PrintedTable(), lines, why)) return true;
    ShowMessage(PrintFailedMessage(why));
    return false;
}

}  // namespace

bool ReadPrintedTable(const MapView& view, const TableChoice& table,
                      std::vector<std::string>& lines, QString& error) {
    lines.clear();
    if (table.kind == TableChoice::Kind::None) return true;
    const MapRequest request = MapRequestFromSettings(view.Settings());
    BearingTableSource source{table.Source(), std::string(), table.order, view.Rings().unit,
                              std::nullopt};
    if (const auto magnetic = view.MagneticNow()) source.declinationDeg = magnetic->declinationDeg;
    return ReadBearingTableLines(source, LatLon{request.homeLatDeg, request.homeLonDeg}, lines,
                                 error);
}

void PrintWithDialog(MapView& view, QPrinter& printer, const QString& document) {
    std::vector<std::string> table;
    if (!ReadTable(view, table)) return;
    QPrintDialog dialog(&printer, &view);
    if (table.empty()) {
        dialog.setMinMax(1, 1);
    } else {
        // The table's pages are known once the page is laid out: the job is
        // printed whole.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (dialog.exec() != QDialog::Accepted) return;
    // The map is one page: a range without page 1 prints nothing.
    if (printer.printRange() == QPrinter::PageRange &&
        (printer.fromPage() > 1 || printer.toPage() < 1))
        return;
    const QString chosenFile = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || chosenFile.isEmpty()) {
        PrintPage(view, printer, table, nullptr, printer.printerName(), document);
        return;
    }
    PipedOutputFile file;
    if (PrintIntoFile(printer, file, chosenFile))
        PrintPage(view, printer, table, &file, chosenFile, document);
    printer.setOutputFileName(chosenFile);  // what the next print dialog offers
}

void PreviewPrint(MapView& view, QPrinter& printer) {
    std::vector<std::string> table;
    if (!ReadTable(view, table)) return;
    QPrintPreviewDialog preview(&printer, &view);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &view,
                     [&view, &table](QPrinter* page) {
                         PrintPage(view, *page, table, nullptr, QString(), QString());
                     });
    preview.exec();
}

bool PrintWithoutDialog(MapView& view, QPrinter& printer,
                        const std::optional<PrintTarget>& target) {
    std::vector<std::string> table;
    if (!ReadTable(view, table)) return false;
    if (!target) {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            ShowMessage(PrintFailedMessage(
                QStringLiteral("there is no default printer (lpoptions -d QUEUE sets one)")));
            return false;
        }
        return PrintPage(view, printer, table, nullptr, printer.printerName(), QString());
    }
    if (IsFilePort(target->port)) {
        PipedOutputFile file;
        return PrintIntoFile(printer, file, target->port) &&
               PrintPage(view, printer, table, &file, target->port, QString());
    }
    if (QPrinterInfo::printerInfo(target->printer).isNull()) {
        ShowMessage(PrintFailedMessage(
            QStringLiteral("there is no printer queue named %1").arg(target->printer)));
        return false;
    }
    printer.setPrinterName(target->printer);
    return PrintPage(view, printer, table, nullptr, target->printer, QString());
}
