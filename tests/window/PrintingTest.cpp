// File > Print Setup and File > Print as a user meets them: the setup
// dialog, the status box shown while the page is drawn, and the page
// itself, printed to a PDF file and read back with pdftotext.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// What the printing status box showed the first time it was seen while the
// page was being drawn.
struct StatusSeen {
    QString texts;  // its labels' texts, one a line
    bool cancelShown = false;
    bool painted = false;  // its texts and Cancel were on the screen, not just made
};

// The status box: a dialog shown while printing that names the document.
QDialog* StatusBox(const QString& document) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(document)) return dialog;
        }
    }
    return nullptr;
}

// A world of a few very long records: the page takes a while, and the pass
// asks every few thousand points of a record whether to stop, which lets
// the status box be seen and used meanwhile.
void WriteWorldOfLongRecords() {
    constexpr int kRecords = 40;
    constexpr int kPoints = 20000;
    QByteArray text;
    for (int record = 0; record < kRecords; ++record) {
        text += QByteArray::number(record) + " C " + QByteArray::number(kPoints) + '\n';
        for (int i = 0; i < kPoints; ++i) {
            text += QByteArray::number(-180 + (record * 7 + i) % 360) + ' ' +
                    QByteArray::number(-80 + (record + i * 3) % 160) + '\n';
        }
    }
    WriteWorld(text);
}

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

// It chooses the printer, paper and orientation for later: it says OK, and
// offers no Print.
void PrintingTest::printSetupIsASetupDialogWithOk() {
    QString title;
    QStringList buttons;
    RunWindowProgram([&] {
        OnNextDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->isVisible()) buttons << button->text().remove(QLatin1Char('&'));
            }
        });
        ClickMenuItem(QStringLiteral("&File"), QStringLiteral("P&rint Setup..."));
        QTRY_VERIFY(!title.isEmpty());
    });
    QCOMPARE(title, QStringLiteral("Print Setup"));
    QVERIFY2(buttons.contains(QStringLiteral("OK")), qPrintable(buttons.join(QLatin1Char(','))));
    QVERIFY2(!buttons.contains(QStringLiteral("Print")),
             qPrintable(buttons.join(QLatin1Char(','))));
}

// The page is drawn on the window's thread: the status box must be on the
// screen, naming the document and where it goes, with Cancel, while it is.
// A world.vec of long records keeps the page drawing for a good while, and
// the box is looked for all along; world.vec opened for the page and the
// PDF not yet there tell that the page is being drawn.
void PrintingTest::printingStatusShowsDocumentPrinterAndCancelWhileThePageIsDrawn() {
    WriteWorldOfLongRecords();
    const QString page = m_folder->Path(QStringLiteral("page.pdf"));
    StatusSeen seen;
    bool boxLeftOpen = true;
    RunWindowProgram([&] {
        PassWatch passes;
        passes.WaitUntilDrawn();
        const EventWatch paints({QEvent::Paint});
        PassWatch printPass;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!seen.texts.isEmpty()) return;
            QDialog* box = StatusBox(QStringLiteral("Untitled"));
            const bool pageDrawing =
                printPass.Passes() > 0 && printPass.Drawing() && !QFileInfo::exists(page);
            if (box == nullptr || !pageDrawing) return;
            bool textsPainted = true;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty()) continue;
                seen.texts += label->text() + QLatin1Char('\n');
                textsPainted = textsPainted && paints.Received(label, QEvent::Paint);
            }
            QAbstractButton* cancel = ButtonNamed(box, QStringLiteral("Cancel"));
            seen.cancelShown = cancel != nullptr;
            seen.painted =
                textsPainted && cancel != nullptr && paints.Received(cancel, QEvent::Paint);
        });
        look.start(5);
        PrintToFile(page);
        boxLeftOpen = StatusBox(QStringLiteral("Untitled")) != nullptr;
    });
    QVERIFY2(seen.texts.contains(QStringLiteral("Untitled")) && seen.texts.contains(page),
             qPrintable(seen.texts));
    // The map is named by its place (the default home's here), not only by
    // the document, which is "Untitled" until one is opened or saved.
    QVERIFY2(seen.texts.startsWith(QStringLiteral("Printing map of Greenwich, London")),
             qPrintable(seen.texts));
    QVERIFY(seen.cancelShown);
    QVERIFY(seen.painted);
    QVERIFY(!boxLeftOpen);
    QVERIFY(QFileInfo(page).size() > 0);
}

// Landscape chosen in the print dialog: every word of the page (the bearing
// labels and the caption) stands inside the page, as pdftotext reads it.
void PrintingTest::landscapePrintKeepsMapLabelsAndCaptionInsideThePrintableArea() {
    const QString page = m_folder->Path(QStringLiteral("page.pdf"));
    QStringList messages;
    RunWindowProgram([&] {
        const MessageWatch watch;
        // The page's orientation is in the printer's properties.
        PrintToFile(page, [](QDialog* dialog) {
            bool chosen = false;
            OnNextDialog([&chosen](QDialog* properties) {
                QAbstractButton* landscape = ButtonNamed(properties, QStringLiteral("Landscape"));
                QVERIFY(landscape != nullptr);
                Click(landscape);
                QVERIFY(landscape->isChecked());
                Click(ButtonNamed(properties, QStringLiteral("OK")));
                chosen = true;
            });
            Click(ButtonNamed(dialog, QStringLiteral("Properties")));
            QVERIFY(chosen);
        });
        messages = watch.Texts();
    });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    const QString text = PdfText(page, true);
    if (text.isNull()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"))
            .match(text);
    QVERIFY2(size.hasMatch(), qPrintable(text));
    const QRectF pageBox(0, 0, size.captured(1).toDouble(), size.captured(2).toDouble());
    QVERIFY2(pageBox.width() > pageBox.height(), qPrintable(size.captured(0)));

    const QRegularExpression wordPattern(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    QStringList words;
    for (const auto& word : wordPattern.globalMatch(text)) {
        const QRectF box(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                         QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()));
        QVERIFY2(pageBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box),
                 qPrintable(word.captured(5)));
        words << word.captured(5);
    }
    for (const char* wanted : {"0", "90", "180", "270", "Latitude:", "Longitude:"}) {
        QVERIFY2(words.contains(QLatin1String(wanted)), qPrintable(words.join(QLatin1Char(' '))));
    }
}

KARTOLA_WINDOW_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
