// Target... as a user meets it: a place typed in, what it is from home,
// and the paths drawn over the map, listed and removed one by one.
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "WindowHarness.h"
#include "geo/HomePath.h"
#include "text/PathText.h"

namespace {

const LatLon kHome{51 + 28.667 / 60, 0};
const QString kTargetLabel = QStringLiteral("Locator, lat,lon or call");

// What the dialog says now: the texts of its labels, one a line.
QString Said(QDialog* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

void TypeTarget(QDialog* dialog, const QString& text) {
    QLineEdit* box = EditBeside(dialog, kTargetLabel);
    QVERIFY(box != nullptr);
    box->selectAll();
    QTest::keyClicks(box, text);
}

QStringList Listed(QDialog* dialog) {
    QStringList items;
    const auto* list = dialog->findChild<QListWidget*>();
    for (int row = 0; list != nullptr && row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

QString ReadoutOf(LatLon target) { return QString::fromStdString(PositionReadout(kHome, target)); }

}  // namespace

class TargetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void typedPlaceShowsWhatItIsFromHome_data();
    void typedPlaceShowsWhatItIsFromHome();
    void pathsAreAddedListedAndRemovedOneByOne();
    void menuBarItemOpensTheDialogAndF1ShowsItsHelp();

private:
    // Ctrl+T, then `handle` on the Target dialog, which is closed after.
    static void WithTargetDialog(const std::function<void(QDialog*)>& handle);

    std::unique_ptr<WorkFolder> m_folder;
};

void TargetTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    WriteFile(
        QStringLiteral("world.loc"),
        "Greenwich\r\n51:28.667N\r\n0:00.000E\r\n16200\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
}

void TargetTest::WithTargetDialog(const std::function<void(QDialog*)>& handle) {
    bool opened = false;
    OnNextDialog([&](QDialog* dialog) {
        opened = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Target"));
        handle(dialog);
    });
    QTest::keySequence(MainWindow(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QVERIFY(opened);
}

void TargetTest::typedPlaceShowsWhatItIsFromHome_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("canAdd");
    QTest::newRow("locator") << "fn20" << ReadoutOf({40.5, -75}) << true;
    QTest::newRow("latitude,longitude") << " 40.5,-75.25 " << ReadoutOf({40.5, -75.25}) << true;
    QTest::newRow("degrees and minutes")
        << "33:52S,151:12E" << ReadoutOf({-33.0 - 52.0 / 60, 151.2}) << true;
    QTest::newRow("no locator") << "ZZ99"
                                << "Not a place: " << false;
    QTest::newRow("latitude beyond the pole") << "95,0"
                                              << "latitude 95 is beyond 90 degrees" << false;
    // A callsign is its DXCC entity's place in the shipped country file.
    QTest::newRow("callsign") << "9h1aw"
                              << "Malta (9H), CQ 15 ITU 28\n" + ReadoutOf({35.88, 14.42}) << true;
    QTest::newRow("call of no entity") << "Q1ABC"
                                       << "Not a place: no callsign or prefix" << false;
}

// The place typed reads as --to reads it, and the dialog shows its
// position, locator and both paths from home as the readout does; a text
// that is no place is said to be none, and cannot be added.
void TargetTest::typedPlaceShowsWhatItIsFromHome() {
    QFETCH(QString, typed);
    QFETCH(QString, said);
    QFETCH(bool, canAdd);
    RunWindowProgram([&] {
        WithTargetDialog([&](QDialog* dialog) {
            TypeTarget(dialog, typed);
            QVERIFY2(Said(dialog).contains(said), qPrintable(Said(dialog)));
            QCOMPARE(ButtonNamed(dialog, QStringLiteral("Add path"))->isEnabled(), canAdd);
            QCOMPARE(Said(dialog).contains(QStringLiteral("Not a place")), !canAdd);
        });
    });
}

// Enter or "Add path" draws a path over the map and lists it; "Remove"
// takes the chosen one away, and with the last one gone the map is as it
// was.
void TargetTest::pathsAreAddedListedAndRemovedOneByOne() {
    RunWindowProgram([] {
        PassWatch passes;
        passes.WaitUntilDrawn();
        const QImage without = Grab(MapView());
        WithTargetDialog([&](QDialog* dialog) {
            QAbstractButton* remove = ButtonNamed(dialog, QStringLiteral("Remove"));
            QVERIFY(Listed(dialog).isEmpty());
            QVERIFY(!remove->isEnabled());

            TypeTarget(dialog, QStringLiteral("FN20"));
            QTest::keyClick(EditBeside(dialog, kTargetLabel), Qt::Key_Return);
            passes.WaitUntilDrawn();
            const QImage withOne = Grab(MapView());
            QVERIFY(withOne != without);
            TypeTarget(dialog, QStringLiteral("PM95"));
            Click(ButtonNamed(dialog, QStringLiteral("Add path")));
            passes.WaitUntilDrawn();
            QVERIFY(Grab(MapView()) != withOne);

            const QString toPm95 = QString::fromStdString(
                PathLabel(PathFromHome(kHome, {35.5, 139})));  // PM95's centre
            const QStringList listed = Listed(dialog);
            QCOMPARE(listed.size(), 2);
            QVERIFY2(listed[0].contains(QStringLiteral("FN20")), qPrintable(listed[0]));
            QVERIFY2(listed[1].contains(QStringLiteral("PM95")) && listed[1].endsWith(toPm95),
                     qPrintable(listed[1]));

            dialog->findChild<QListWidget*>()->setCurrentRow(0);
            Click(remove);
            QCOMPARE(Listed(dialog), QStringList{listed[1]});
            passes.WaitUntilDrawn();
            const QImage withPm95 = Grab(MapView());
            QVERIFY(withPm95 != withOne);
            Click(remove);
            QVERIFY(Listed(dialog).isEmpty());
            QVERIFY(!remove->isEnabled());
            passes.WaitUntilDrawn();
            QVERIFY(Grab(MapView()) == without);
            Click(ButtonNamed(dialog, QStringLiteral("Close")));
        });
    });
}

void TargetTest::menuBarItemOpensTheDialogAndF1ShowsItsHelp() {
    RunWindowProgram([] {
        QString title;
        QString topic;
        OnNextDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_F1);
            topic = HelpTopic();
        });
        ClickMenuBar(QStringLiteral("&Target..."));
        QCOMPARE(title, QStringLiteral("Target"));
        QCOMPARE(topic, TopicOf(0x20000 + 131));
    });
}

KARTOLA_WINDOW_TEST_MAIN(TargetTest)
#include "TargetTest.moc"
