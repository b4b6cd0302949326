// File > Export... and File > Print Preview as a user meets them: the file
// and size asked for, the file written (read back as a picture, an SVG or
// a PDF's words), what is said when it cannot be, and the preview's page.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

// Each test runs its steps inside RunWindowProgram and names its files without a folder, so they
// land in the work folder init makes. A failed QVERIFY or a return in such a lambda leaves just
// the lambda; checks written after RunWindowProgram still run.
class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void exportWritesTheChosenKindAtTheChosenSize_data();
    void exportWritesTheChosenKindAtTheChosenSize();
    void exportCarriesThePathsDrawn();
    void whatCannotBeExportedIsSaidAndNothingWritten_data();
    void whatCannotBeExportedIsSaidAndNothingWritten();
    void printPreviewShowsThePrintedPage();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

// Runs before each data row too, so no row sees a file another one wrote. The folder comes first,
// since world.loc is written by a bare name.
void ExportTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    // The home's name is what the PDF row later looks for among the page's words.
    WriteFile(QStringLiteral("world.loc"),
              "Kyiv\r\n50:27N\r\n30:31E\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
}

// Qt Test pairs this with the test of the same name less _data and runs that once for each row.
void ExportTest::exportWritesTheChosenKindAtTheChosenSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");  // typed; null: the window's size kept
    QTest::addColumn<QString>("written");
    // A bare name gets .png added: "map" is written as map.png.
    QTest::newRow("PNG at the window's size, named without a suffix")
        << "map" << QString() << "map.png";
    QTest::newRow("PNG at a size typed") << "wide.png"
                                         << "640 x 480"
                                         << "wide.png";
    // The size is typed without spaces here and with them above, so both forms are covered.
    QTest::newRow("SVG") << "map.svg"
                         << "300x200"
                         << "map.svg";
    QTest::newRow("PDF, a page: no size") << "map.pdf" << QString() << "map.pdf";
}

void ExportTest::exportWritesTheChosenKindAtTheChosenSize() {
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QString, written);
    RunWindowProgram([&] {
        const MessageWatch messages;
        // Taken before the export, to compare with the size the dialog offers and, where none is
        // typed, with the picture written.
        const QSize window = MapView()->size();
        const QString offered = Export(name, size);
        QVERIFY(messages.Texts().isEmpty());
        QVERIFY2(QFileInfo(written).size() > 0, qPrintable(written));
        if (written.endsWith(QLatin1String(".pdf"))) {
            QCOMPARE(offered, QString());  // no size asked for
            QVERIFY(ReadFile(written).startsWith("%PDF"));
            const QString words = PdfText(written);
            // A null text passes, so the words are checked just where PdfText gives some; an empty
            // text that is not null fails.
            QVERIFY2(words.isNull() || words.contains(QStringLiteral("Kyiv")), qPrintable(words));
            return;
        }
        // The size offered at first is the map view's: a view of 800 by 600 gives "800x600",
        // whatever is typed over it afterwards.
        QCOMPARE(offered, QStringLiteral("%1x%2").arg(window.width()).arg(window.height()));
        if (written.endsWith(QLatin1String(".svg"))) {
            QVERIFY(ReadFile(written).contains("viewBox=\"0 0 300 200\""));
            return;
        }
        const QImage picture(written);
        // A picture that cannot be read has size 0 x 0 and fails here. Any typed size is taken to
        // be 640 x 480, so another PNG row with a size of its own needs this line changed.
        QCOMPARE(picture.size(), size.isNull() ? window : QSize(640, 480));
    });
}

// The paths over the map go into the file, as they are printed.
void ExportTest::exportCarriesThePathsDrawn() {
    // Both files are exported at 400x400, so that the path is what can make them differ, not the
    // scale.
    RunWindowProgram([] {
        Export(QStringLiteral("without.png"), QStringLiteral("400x400"));
        // Set up before Ctrl+T, which opens the dialog this acts on.
        OnNextDialog([](QDialog* target) {
            QLineEdit* box = EditBeside(target, QStringLiteral("Locator, lat,lon or call"));
            QVERIFY(box != nullptr);
            QTest::keyClicks(box, QStringLiteral("JN58"));
            Click(ButtonNamed(target, QStringLiteral("Add path")));
        });
        // The shortcut needs the main window active to reach it.
        ActivateMainWindow();
        QTest::keySequence(MainWindow(), QKeySequence(Qt::CTRL | Qt::Key_T));
        Export(QStringLiteral("with.png"), QStringLiteral("400x400"));
    });
    const QImage without(QStringLiteral("without.png"));
    const QImage with(QStringLiteral("with.png"));
    QCOMPARE(with.size(), QSize(400, 400));
    QVERIFY(!DifferenceBox(without, with).isEmpty());
}

void ExportTest::whatCannotBeExportedIsSaidAndNothingWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("said");  // within the one message
    QTest::newRow("no size") << "map.png"
                             << "0x5"
                             << "Nothing was exported: the size must be WIDTHxHEIGHT, from 1x1 "
                                "to 16384x16384, not 0x5.";
    // The expected text starts at the slash, because the folder before it is a new one for each
    // test.
    QTest::newRow("a kind that is none of the three")
        << "map.jpg" << QString() << "/map.jpg: the output must end in .png, .svg or .pdf.";
    // The text stops after the colon: the reason that follows is not pinned down.
    QTest::newRow("a folder nothing is written in")
        << "/proc/map.png" << QString() << "cannot write /proc/map.png: ";
}

void ExportTest::whatCannotBeExportedIsSaidAndNothingWritten() {
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QString, said);
    RunWindowProgram([&] {
        const MessageWatch messages;
        Export(name, size);
        // Waits for the message, and fails if a second one has come with it.
        QTRY_COMPARE(messages.Texts().size(), 1);
        const QString message = messages.Texts()[0];
        QVERIFY2(
            message.startsWith(QStringLiteral("Nothing was exported: ")) && message.contains(said),
            qPrintable(message));
    });
    // Asked by name as well, since /proc/map.png would not show in the folder's list below.
    QVERIFY(!QFileInfo::exists(name));
    // Hidden files are listed too, so a half-written or temporary file left behind fails the test;
    // world.loc is there from init.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), (QStringList{"world.loc"}));
}

// The preview shows the one page Print prints, drawn by the map's pass.
void ExportTest::printPreviewShowsThePrintedPage() {
    RunWindowProgram([] {
        PassWatch passes;
        // The window's own first pass is waited for, so that a higher count later comes from the
        // preview.
        const int drawn = passes.WaitUntilDrawn();
        int pages = 0;
        QString title;
        OnNextDialog([&](QDialog* preview) {
            title = preview->windowTitle();
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            QVERIFY(widget != nullptr);
            // The pages are counted once the preview has laid them out, which may be after the
            // dialog appears. If a check in here fails, pages stays 0 and the comparison below
            // fails as well.
            QTRY_VERIFY(widget->pageCount() > 0);
            pages = widget->pageCount();
        });
        ClickMenuItem(QStringLiteral("&File"), QStringLiteral("Print Pre&view"));
        QCOMPARE(title, QStringLiteral("Print Preview"));
        QCOMPARE(pages, 1);
        // Asks for more passes, not for an exact number, as a preview may draw its page more than
        // once.
        QVERIFY(passes.WaitUntilDrawn() > drawn);  // the page read world.vec
    });
}

KARTOLA_WINDOW_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
