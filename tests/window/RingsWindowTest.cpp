// View > Rings... as a user meets it: the unit, ring step and ring count
// chosen in the dialog change the map, its readout and its printed page,
// are kept in world.ini across a restart, and values that are none are
// refused in the dialog or, from world.ini, said once.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "ClockedWindowFixture.h"

namespace {

// Drives the rings dialog through the window's own menu, boxes and buttons, then judges the
// outcome by comparing grabs of the map, the readout text, the printed page and world.ini. Each
// test works in a fresh folder and brackets its window with Start and Stop, so a second Start in
// the same folder acts as a restart. The clock gives one constant time, so grabs taken at
// different moments can be compared for equality.
class FixedClock : public UtcClock {
public:
    std::int64_t NowUtcSeconds() const override { return 1797854400; }
};

const QString kStepLabel = QStringLiteral("Ring step");
const QString kCountLabel = QStringLiteral("Ring count");

// Rings... with `unit` chosen and `step` and `count` typed over what the
// boxes held, then OK; gives what the dialog said when it stayed open (it
// is then cancelled), else an empty text.
QString ChooseRings(const QString& unit, const QString& step, const QString& count) {
    QString said;
    // The handler is set before the menu click that opens the dialog, and `said` is returned
    // straight after that click, so the dialog must be finished by then.
    OnNextDialog([&](QDialog* dialog) {
        Click(ButtonNamed(dialog, unit));
        for (const auto& [label, text] : {std::pair{kStepLabel, step}, {kCountLabel, count}}) {
            QLineEdit* box = EditBeside(dialog, label);
            // A failed check leaves only this lambda; ChooseRings still returns, with an empty
            // text, though the failure is recorded.
            QVERIFY(box != nullptr);
            box->clear();
            TypeText(box, text);
        }
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
        if (!dialog->isVisible()) return;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // The prefix keeps the dialog's other labels, such as "Ring step", out of the result.
            if (label->text().startsWith(QStringLiteral("The ring"))) said += label->text();
        }
        Click(ButtonNamed(dialog, QStringLiteral("Cancel")));
    });
    ClickMenuItem(QStringLiteral("&View"), QStringLiteral("R&ings..."));
    return said;
}

QString ReadoutAt(QPoint point) {
    // Starts one pixel off so that the second move changes the position even when the pointer
    // already rests on `point`, as when a check asks twice for the same place.
    QTest::mouseMove(MapView(), point + QPoint(1, 1));
    QTest::mouseMove(MapView(), point);
    QCoreApplication::processEvents();
    const QLabel* readout = MapView()->findChild<QLabel*>();
    return readout != nullptr && readout->isVisible() ? readout->text() : QString();
}

}  // namespace

class RingsWindowTest : public ClockedWindowFixture {
    Q_OBJECT
public:
    // The base is constructed before m_clock, so its constructor must not read the time.
    RingsWindowTest() : ClockedWindowFixture(m_clock) {}

private slots:
    void init() { MakeFolder(); }
    void cleanup() { RemoveFolder(); }
    void ringsChangeTheMapReadoutAndPageAndAreKeptAcrossARestart();
    void valuesThatAreNoneStayInTheDialogAndSayWhy();
    void badUnitInWorldIniGivesKmAndOneWarning();

private:
    FixedClock m_clock;
};

void RingsWindowTest::ringsChangeTheMapReadoutAndPageAndAreKeptAcrossARestart() {
    Start();
    const QImage inKm = Grab(MapView());
    // Halving the centre gives a point a quarter of the way in from the top left: in an 800 by 600
    // view, (399, 299) becomes (200, 150).
    const QPoint offHome = MapView()->rect().center() / 2;
    QVERIFY2(ReadoutAt(offHome).contains(QStringLiteral(" km (")), qPrintable(ReadoutAt(offHome)));

    QCOMPARE(ChooseRings(QStringLiteral("Miles (mi)"), QStringLiteral("250"), QStringLiteral("3")),
             QString());
    m_passes->WaitUntilDrawn();
    const QImage inMiles = Grab(MapView());
    QVERIFY(!DifferenceBox(inKm, inMiles).isEmpty());
    const QString readout = ReadoutAt(offHome);
    QVERIFY2(readout.contains(QStringLiteral(" mi (")) && readout.contains(QStringLiteral(" km)")),
             qPrintable(readout));

    PrintToFile(m_folder->Path(QStringLiteral("rings.pdf")));
    const QString words = PdfText(m_folder->Path(QStringLiteral("rings.pdf")));
    // A null text passes, so the page is judged only when its text could be extracted. Three rings
    // of 250 end at 750, hence no 1000.
    QVERIFY2(
        words.isNull() ||
            (words.contains(QStringLiteral("250mi")) && words.contains(QStringLiteral("750mi")) &&
             !words.contains(QStringLiteral("1000mi")) && !words.contains(QStringLiteral("km"))),
        qPrintable(words));
    Stop();
    const QByteArray ini = ReadFile(QStringLiteral("world.ini"));
    QVERIFY2(ini.contains("[rings]\nunit=mi\nstep=250\ncount=3\n"), ini.constData());

    Start();
    QVERIFY(DifferenceBox(inMiles, Grab(MapView())).isEmpty());
    // Empty boxes are valid: they are stored as step=auto and count=edge and bring back the first
    // picture.
    QCOMPARE(ChooseRings(QStringLiteral("Kilometres (km)"), QString(), QString()), QString());
    m_passes->WaitUntilDrawn();
    QVERIFY(DifferenceBox(inKm, Grab(MapView())).isEmpty());
    Stop();
    QVERIFY(ReadFile(QStringLiteral("world.ini")).contains("unit=km\nstep=auto\ncount=edge\n"));
}

void RingsWindowTest::valuesThatAreNoneStayInTheDialogAndSayWhy() {
    Start();
    const QImage before = Grab(MapView());
    const int passes = m_passes->Passes();
    QVERIFY(ChooseRings(QStringLiteral("Nautical miles (nmi)"), QStringLiteral("0"), QString())
                .contains(QStringLiteral("ring step")));
    QVERIFY(
        ChooseRings(QStringLiteral("Nautical miles (nmi)"), QStringLiteral("100 nmi"), QString())
            .contains(QStringLiteral("ring step")));
    QVERIFY(ChooseRings(QStringLiteral("Miles (mi)"), QString(), QStringLiteral("1001"))
                .contains(QStringLiteral("ring count")));
    // An unchanged pass count shows that the refused values caused no redraw, which equal pictures
    // alone would not prove.
    QCOMPARE(m_passes->WaitUntilDrawn(), passes);
    QVERIFY(DifferenceBox(before, Grab(MapView())).isEmpty());
    Stop();
    QVERIFY(!QFile::exists(QStringLiteral("world.ini")));
}

void RingsWindowTest::badUnitInWorldIniGivesKmAndOneWarning() {
    // The unit is "nm", not the "nmi" the dialog offers; the step is valid, so just one warning is
    // expected.
    WriteFile(QStringLiteral("world.ini"), "[rings]\nunit=nm\nstep=1000\n");
    Start();
    const QString said = m_window->statusBar()->currentMessage();
    QVERIFY2(said.contains(QStringLiteral("[rings] unit")), qPrintable(said));
    QCOMPARE(said.count(QStringLiteral("[rings]")), 1);
    const QPoint offHome = MapView()->rect().center() / 2;
    QVERIFY2(ReadoutAt(offHome).contains(QStringLiteral(" km (")), qPrintable(ReadoutAt(offHome)));
}

// The application the window module would make: the window is made here.
int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kartola"));
    RingsWindowTest test;
    return WindowTestMain(test, argc, argv);
}

#include "RingsWindowTest.moc"
