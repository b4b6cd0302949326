// View > Country names, Prefixes and Maidenhead grid as a user meets them:
// checkable items that change the map and are kept in world.ini.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "WindowHarness.h"

namespace {

// The whole text must match, the mnemonic's ampersand included: "Prefixes" finds nothing,
// "&Prefixes" does. Null means that the menu has no such item.
QAction* ViewItem(const QString& text) {
    for (QAction* action : MenuOf(QStringLiteral("&View"))->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

}  // namespace

class LabelsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Qt Test calls this after each test function, a failed one too, so the next one starts with a
    // new WorkFolder.
    void cleanup() { m_folder.reset(); }
    void gridItemChangesTheMapAndWorldIniKeepsIt();
    void theThreeItemsAreCheckableAndOff();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void LabelsWindowTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

void LabelsWindowTest::theThreeItemsAreCheckableAndOff() {
    RunWindowProgram([] {
        for (const char* text : {"&Country names", "&Prefixes", "&Maidenhead grid"}) {
            QAction* item = ViewItem(QString::fromLatin1(text));
            // A failure here leaves only the lambda, before the null item is used, and names the
            // text that was not found.
            QVERIFY2(item != nullptr, text);
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
        }
    });
}

void LabelsWindowTest::gridItemChangesTheMapAndWorldIniKeepsIt() {
    // Both pictures are kept outside the runs because the second start is compared with them.
    QImage plain;
    QImage gridded;
    RunWindowProgram([&] {
        PassWatch passes;
        passes.WaitUntilDrawn();
        plain = Grab(MapView());
        Export(QStringLiteral("plain.png"));
        ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Maidenhead grid"));
        // The click has to be drawn before the grab, or the picture could still be the plain one.
        passes.WaitUntilDrawn();
        QVERIFY(ViewItem(QStringLiteral("&Maidenhead grid"))->isChecked());
        gridded = Grab(MapView());
        QVERIFY(!DifferenceBox(plain, gridded).isEmpty());
        // Export writes the map as shown: the grid goes with it.
        Export(QStringLiteral("gridded.png"));
    });
    const QImage exportedPlain(QStringLiteral("plain.png"));
    const QImage exportedGrid(QStringLiteral("gridded.png"));
    // Two null images have equal sizes, so the null check is needed beside the size check.
    QVERIFY(!exportedPlain.isNull() && exportedPlain.size() == exportedGrid.size());
    QVERIFY(!DifferenceBox(exportedPlain, exportedGrid).isEmpty());
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("grid=true"));
    // A second start must come up with the grid ticked and drawn pixel for pixel as before;
    // clicking it off must bring back the plain picture.
    RunWindowProgram([&] {
        PassWatch passes;
        passes.WaitUntilDrawn();
        QVERIFY(ViewItem(QStringLiteral("&Maidenhead grid"))->isChecked());
        QVERIFY(DifferenceBox(gridded, Grab(MapView())).isEmpty());
        ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Maidenhead grid"));
        passes.WaitUntilDrawn();
        QVERIFY(DifferenceBox(plain, Grab(MapView())).isEmpty());
    });
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("grid=false"));
}

KARTOLA_WINDOW_TEST_MAIN(LabelsWindowTest)
#include "LabelsWindowTest.moc"
