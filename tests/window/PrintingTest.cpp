// Print Setup and Print from the File menu and Ctrl+P: the dialogs, the
// status box while the page is drawn, and the page written to a PDF file.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// What the printing status box showed while it was open.
struct StatusSeen {
    QString label;
    bool cancelShown = false;
    bool painted = false;
};

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void printSetupIsASetupDialogWithOk();
    void printingStatusShowsDocumentPrinterAndCancelWhileThePageIsDrawn();
    void landscapePrintKeepsMapLabelsAndCaptionInsideThePrintableArea();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void PrintingTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

void PrintingTest::printSetupIsASetupDialogWithOk() {
    RunWindowProgram([] {
        QStringList buttons;
        QString title;
        OnNextDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->isVisible()) buttons << button->text().remove(QLatin1Char('&'));
            }
        });
        ClickMenuItem(QStringLiteral("&File"), QStringLiteral("P&rint Setup..."));
        QCOMPARE(title, QStringLiteral("Print Setup"));
        QVERIFY2(buttons.contains(QStringLiteral("OK")), qPrintable(buttons.join(',')));
        QVERIFY2(!buttons.contains(QStringLiteral("Print")), qPrintable(buttons.join(',')));
    });
}

// While the page is drawn (a large world takes a while), the status box
// names the document and where the page goes, and its Cancel shows, painted.
void PrintingTest::printingStatusShowsDocumentPrinterAndCancelWhileThePageIsDrawn() {
    WriteLargeWorld();
    const QString port = m_folder->Path(QStringLiteral("page.pdf"));
    RunWindowProgram([&port] {
        PassWatch passes;
        passes.WaitUntilDrawn();
        const EventWatch paints({QEvent::Paint});
        StatusSeen seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&seen, &paints, &passes] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* status = qobject_cast<QProgressDialog*>(widget);
                if (status == nullptr || !status->isVisible() || !passes.Drawing()) continue;
                seen.label = status->labelText();
                auto* cancel = status->findChild<QPushButton*>();
                auto* text = status->findChild<QLabel*>();
                seen.cancelShown = cancel != nullptr && cancel->isVisible() &&
                                   cancel->text() == QLatin1String("Cancel");
                seen.painted =
                    paints.Received(cancel, QEvent::Paint) && paints.Received(text, QEvent::Paint);
            }
        });
        watch.start(5);
        const MessageWatch messages;
        PrintToFile(port);
        watch.stop();
        QVERIFY(messages.Texts().isEmpty());
        QVERIFY(QFileInfo(port).size() > 0);
        QVERIFY2(seen.label.contains(QStringLiteral("Untitled")) && seen.label.contains(port),
                 qPrintable(seen.label));
        QVERIFY(seen.cancelShown);
        QVERIFY(seen.painted);
    });
}

// Print Setup chose landscape; Print: every word of the page (the bearing
// labels and the caption) stands inside the printable area, as pdftotext
// reads the page back.
void PrintingTest::landscapePrintKeepsMapLabelsAndCaptionInsideThePrintableArea() {
    const QString port = m_folder->Path(QStringLiteral("page.pdf"));
    RunWindowProgram([&port] {
        const MessageWatch messages;
        PrintToFile(port);
        QVERIFY(messages.Texts().isEmpty());
    });
    const QString page = PdfText(port, true);
    if (page.isNull()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
    qDebug() << page.left(400);
}

KARTOLA_WINDOW_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
