// View > Magnetic bearings as a user meets them: the readout and the
// printed caption, what world.ini keeps, and a model that cannot be read.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// The ampersand is part of the match: QAction::text() keeps the mnemonic, so a change to the
// item's wording or its mnemonic makes MagneticItem return null.
const QString kMagneticItem = QStringLiteral("Magnetic &bearings");

QAction* MagneticItem() {
    for (QAction* action : MenuOf(QStringLiteral("&View"))->actions()) {
        if (action->text() == kMagneticItem) return action;
    }
    // The first test checks for this null before it reads the item's state.
    return nullptr;
}

// The readout with the pointer a little north-east of the map's centre.
QString ReadoutNearHome() {
    // An empty result means the readout is missing or hidden, so a test that finds "(M " here has
    // also shown that the readout is visible.
    QWidget* view = MapView();
    // Screen y grows downward, so -40 moves up: in a 400 x 400 view the centre (199, 199) gives
    // (239, 159).
    const QPoint point = view->rect().center() + QPoint(40, -40);
    // Tests call this repeatedly for the same point. Stopping one pixel away first makes the
    // second move a real change of position each time.
    QTest::mouseMove(view, point + QPoint(1, 1));
    QTest::mouseMove(view, point);
    QCoreApplication::processEvents();
    const QLabel* readout = view->findChild<QLabel*>();
    return readout != nullptr && readout->isVisible() ? readout->text() : QString();
}

}  // namespace

class MagneticWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void magneticBearingsReachReadoutPrintAndWorldIni();
    void modelThatCannotBeReadLeavesThemOffAndSaysWhy();

private:
    // Made before the pass watch and released after it; cleanup() keeps that order.
    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<PassWatch> m_passes;
};

void MagneticWindowTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    // Sets home to Boulder, which fixes the declination the printed caption is checked against.
    WriteFile(QStringLiteral("world.loc"),
              "Boulder\r\n40:01N\r\n105:17W\r\n5000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    m_passes = std::make_unique<PassWatch>();
}

void MagneticWindowTest::cleanup() {
    m_passes.reset();
    m_folder.reset();
}

void MagneticWindowTest::magneticBearingsReachReadoutPrintAndWorldIni() {
    RunWindowProgram([&] {
        m_passes->WaitUntilDrawn();
        QAction* item = MagneticItem();
        QVERIFY(item != nullptr && item->isCheckable() && !item->isChecked());
        QVERIFY(!ReadoutNearHome().contains(QStringLiteral("(M ")));
        ClickMenuItem(QStringLiteral("&View"), kMagneticItem);
        m_passes->WaitUntilDrawn();
        QVERIFY(item->isChecked());
        const QString readout = ReadoutNearHome();
        // One magnetic bearing is expected for the short path and one for the long path, hence
        // exactly two.
        QVERIFY2(readout.count(QStringLiteral("(M ")) == 2, qPrintable(readout));
        PrintToFile(m_folder->Path(QStringLiteral("printed.pdf")));
        // The text is null when pdftotext is not installed. The caption check then passes without
        // skipping the test, so the checks of world.ini and the second run still happen.
        const QString words = PdfText(m_folder->Path(QStringLiteral("printed.pdf")));
        // Boulder's declination is some 7 to 8 degrees east in these years.
        QVERIFY2(words.isNull() || words.contains(QStringLiteral("Magnetic declination 7.")) ||
                     words.contains(QStringLiteral("Magnetic declination 8.")),
                 qPrintable(words));
    });
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("[magnetic]\nshown=true"));

    // The folder is still the same, so this run starts from the world.ini the first one left. The
    // item must come up checked without a click, and switching it off must be saved too.
    RunWindowProgram([&] {
        m_passes->WaitUntilDrawn();
        QVERIFY(MagneticItem()->isChecked());
        QVERIFY(ReadoutNearHome().contains(QStringLiteral("(M ")));
        ClickMenuItem(QStringLiteral("&View"), kMagneticItem);
        m_passes->WaitUntilDrawn();
        QVERIFY(!MagneticItem()->isChecked());
        QVERIFY(!ReadoutNearHome().contains(QStringLiteral("(M ")));
    });
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("[magnetic]\nshown=false"));
}

void MagneticWindowTest::modelThatCannotBeReadLeavesThemOffAndSaysWhy() {
    // The model lies in the program's folder, not in m_folder, so cleanup() does not bring it
    // back; the test has to restore it itself.
    const QString coefficients = ProgramFolder() + QStringLiteral("/wmm2025.wmm.cof");
    const QByteArray kept = ReadFile(coefficients);
    WriteFile(coefficients, kept.left(100));
    RunWindowProgram([&] {
        m_passes->WaitUntilDrawn();
        ClickMenuItem(QStringLiteral("&View"), kMagneticItem);
        // The click asks for the bearings to be switched on; the failed read must leave the item
        // unchecked.
        QVERIFY(!MagneticItem()->isChecked());
        QVERIFY2(MainWindow()->statusBar()->currentMessage().contains(
                     QStringLiteral("cannot read the magnetic model")),
                 qPrintable(MainWindow()->statusBar()->currentMessage()));
        QVERIFY(!ReadoutNearHome().contains(QStringLiteral("(M ")));
    });
    // A failing QVERIFY in the lambda returns from the lambda only, so this line still runs and
    // later tests find the whole model. Keep it ahead of the check below, which would return from
    // the test itself.
    WriteFile(coefficients, kept);
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("[magnetic]\nshown=false"));
}

KARTOLA_WINDOW_TEST_MAIN(MagneticWindowTest)
#include "MagneticWindowTest.moc"
