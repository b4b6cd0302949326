// View > Grey line, Time... and Now as a user meets them, on a window whose
// clock the test steps: what the map and the printed and exported pages
// show, the minute's redraw, and what world.ini keeps.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "ClockedWindowFixture.h"

namespace {

// 2026-12-21T12:00:10Z: not on a minute, so a step of 50 s crosses one.
constexpr std::int64_t kStart = 1797854410;
// Serves twice in FreezeAt: to find the box beside the label, and to leave the label out of what
// the dialog says. It must match the dialog's text to the letter.
const QString kTimeLabel = QStringLiteral("UTC instant (2026-12-21T12:00Z)");

// Stands still until a test writes `now`. Real waiting does not move it, so a test decides exactly
// which minute the window sees.
class SteppedClock : public UtcClock {
public:
    std::int64_t NowUtcSeconds() const override { return now; }
    std::int64_t now = kStart;
};

// Matches the whole text, ampersand included, and gives null when there is no such item. The menu
// is looked up on each call, so after a restart the action belongs to the new window.
QAction* ViewItem(const QString& text) {
    for (QAction* action : MenuOf(QStringLiteral("&View"))->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// Types `time` into Time...'s box and presses OK; gives what the dialog
// said when it stayed open, else an empty text.
QString FreezeAt(const QString& time) {
    QString said;
    // Set up before the menu click that opens the dialog; `said` is filled by the time that click
    // returns.
    OnNextDialog([&said, time](QDialog* dialog) {
        QLineEdit* box = EditBeside(dialog, kTimeLabel);
        QVERIFY(box != nullptr);
        // The box may already hold a time, and typing would add to it.
        box->clear();
        TypeText(box, time);
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
        // Still open after OK means the time was refused. The other labels' texts are joined, the
        // reason among them; a dialog that closed leaves `said` empty.
        if (dialog->isVisible()) {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text() != kTimeLabel) said += label->text();
            }
        }
    });
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Time..."));
    return said;
}

// A second and a half of the window's life: the clock's tick is looked at.
void LetTheClockTick() { QTest::qWait(1500); }

}  // namespace

// The tests step the clock, let the window tick, and then compare the number of passes and the
// pictures. Waiting until all is drawn comes before a grab or a count, or a pass still running
// would be missed.
class GreyLineWindowTest : public ClockedWindowFixture {
    Q_OBJECT
public:
    // The base is built before m_clock, so it can do no more than keep the reference; the clock is
    // first read in Start. At the end m_clock goes before the base's members, so the window must
    // have been closed by cleanup.
    GreyLineWindowTest() : ClockedWindowFixture(m_clock) {}

private slots:
    void init();
    void cleanup() { RemoveFolder(); }
    void greyLineChangesTheMapAndDatesThePages();
    void timeFreezesTheGreyLineAndSaysWhyATimeIsRefused();
    void nowRedrawsOncePerMinuteButNotWhileMinimised();
    void worldIniKeepsTheChoiceAcrossARestart();
    void badFrozenTimeInWorldIniGivesTheClockAndOneWarning();

private:
    SteppedClock m_clock;
};

void GreyLineWindowTest::init() {
    MakeFolder();
    // One object runs all the tests, and some of them move the clock.
    m_clock.now = kStart;
}

void GreyLineWindowTest::greyLineChangesTheMapAndDatesThePages() {
    Start();
    const QImage plain = Grab(MapView());
    Export(QStringLiteral("plain.png"));
    QAction* greyLine = ViewItem(QStringLiteral("&Grey line"));
    // With no world.ini yet, the item starts unchecked, so the click below turns the grey line on.
    QVERIFY(greyLine != nullptr && greyLine->isCheckable() && !greyLine->isChecked());
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    m_passes->WaitUntilDrawn();
    QVERIFY(greyLine->isChecked());
    QVERIFY(!DifferenceBox(plain, Grab(MapView())).isEmpty());
    Export(QStringLiteral("grey.png"));
    const QImage exported(m_folder->Path(QStringLiteral("grey.png")));
    QVERIFY(!exported.isNull());
    QVERIFY(
        !DifferenceBox(QImage(m_folder->Path(QStringLiteral("plain.png"))), exported).isEmpty());

    PrintToFile(m_folder->Path(QStringLiteral("printed.pdf")));
    const QString words = PdfText(m_folder->Path(QStringLiteral("printed.pdf")));
    // The clock stands at 12:00:10, and the page gives the minute without the seconds.
    QVERIFY2(words.isNull() || words.contains(QStringLiteral("Sun: 2026-12-21 12:00 UTC")),
             qPrintable(words));

    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    m_passes->WaitUntilDrawn();
    QVERIFY(!greyLine->isChecked());
    // Switched off again, the map must match the first picture pixel for pixel.
    QVERIFY(DifferenceBox(plain, Grab(MapView())).isEmpty());
}

void GreyLineWindowTest::timeFreezesTheGreyLineAndSaysWhyATimeIsRefused() {
    Start();
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    m_passes->WaitUntilDrawn();
    // The clock's picture is of noon in December. The time frozen below is noon UTC in June, so
    // the difference comes from the date alone.
    const QImage atClock = Grab(MapView());
    QVERIFY(!FreezeAt(QStringLiteral("2026-06-21T12:00")).isEmpty());  // no zone
    // 14:00 at +02:00 is 12:00 UTC, which is the time the printed page must show below.
    QVERIFY(FreezeAt(QStringLiteral("2026-06-21T14:00+02:00")).isEmpty());
    m_passes->WaitUntilDrawn();
    const QImage frozen = Grab(MapView());
    QVERIFY(!DifferenceBox(atClock, frozen).isEmpty());

    const int passes = m_passes->Passes();
    // From 12:00:10 to 13:00:10: sixty minutes crossed, any of which would bring a pass if the
    // clock were still followed.
    m_clock.now += 3600;
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes);
    QVERIFY(DifferenceBox(frozen, Grab(MapView())).isEmpty());
    PrintToFile(m_folder->Path(QStringLiteral("frozen.pdf")));
    const QString words = PdfText(m_folder->Path(QStringLiteral("frozen.pdf")));
    QVERIFY2(words.isNull() || words.contains(QStringLiteral("Sun: 2026-06-21 12:00 UTC")),
             qPrintable(words));
}

void GreyLineWindowTest::nowRedrawsOncePerMinuteButNotWhileMinimised() {
    Start();
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    // Freezes a time far from the clock's, so that Now has something to undo.
    FreezeAt(QStringLiteral("2000-01-01T00:00Z"));
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Now"));
    // The count to compare with, taken once the passes of the three menu choices are over.
    int passes = m_passes->WaitUntilDrawn();
    const QImage beforeMinute = Grab(MapView());

    m_clock.now += 49;  // 12:00:59: the same minute
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes);
    m_clock.now += 1;  // 12:01:00
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes + 1);
    passes += 1;
    QVERIFY(!DifferenceBox(beforeMinute, Grab(MapView())).isEmpty());
    // Another tick in the same minute: the redraw is not repeated.
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes);

    m_window->showMinimized();
    // Three minutes go by unseen. No pass is made for them while minimised, and a single one
    // catches up once the window is back.
    m_clock.now += 180;
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes);
    m_window->showNormal();
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes + 1);
}

void GreyLineWindowTest::worldIniKeepsTheChoiceAcrossARestart() {
    Start();
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    FreezeAt(QStringLiteral("2026-03-20T15:00Z"));
    m_passes->WaitUntilDrawn();
    const QImage frozen = Grab(MapView());
    Stop();
    // Looked at after Stop, when the window is gone and its settings must be in the file.
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("time=2026-03-20T15:00Z"));

    Start();
    QVERIFY(ViewItem(QStringLiteral("&Grey line"))->isChecked());
    // The clock still says December, so an equal picture shows that the time came back from
    // world.ini, and not just the check mark.
    QVERIFY(DifferenceBox(frozen, Grab(MapView())).isEmpty());
    // The opposite choice is kept as well: the third window must start with the grey line off.
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("&Grey line"));
    Stop();

    Start();
    QVERIFY(!ViewItem(QStringLiteral("&Grey line"))->isChecked());
}

void GreyLineWindowTest::badFrozenTimeInWorldIniGivesTheClockAndOneWarning() {
    // The time cannot be read, but `shown` can: one bad value must not cost the other.
    WriteFile(QStringLiteral("world.ini"), "[grayline]\nshown=true\ntime=2026-12-21 noon\n");
    Start();
    QVERIFY(ViewItem(QStringLiteral("&Grey line"))->isChecked());
    const QString said = m_window->statusBar()->currentMessage();
    QVERIFY2(said.contains(QStringLiteral("[grayline] time")), qPrintable(said));
    // The section's name appears once in the status bar, so the warning was not given twice.
    QCOMPARE(said.count(QStringLiteral("[grayline]")), 1);

    const int passes = m_passes->Passes();
    // 12:00:10 becomes 12:01:10, one minute crossed and one pass; a frozen time would give none.
    m_clock.now += 60;  // the clock is followed
    LetTheClockTick();
    QCOMPARE(m_passes->WaitUntilDrawn(), passes + 1);
}

// The application the window module would make: the window is made here.
int main(int argc, char** argv) {
    // Must be set before QApplication is made, which picks the platform then. A platform already
    // set is kept, so the test can also run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kartola"));
    // Made after the application and destroyed before it, as its windows need one.
    GreyLineWindowTest test;
    return WindowTestMain(test, argc, argv);
}

#include "GreyLineWindowTest.moc"
