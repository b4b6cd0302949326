// View > Rotator and the map's turns, against a stand-in for rotctld in
// this process: what is sent on the user's actions (and nothing else), what
// the status line says, the beam on the map, and what world.ini keeps.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "FakeRotator.h"
#include "RotctldProcess.h"
#include "WindowHarness.h"

namespace {

const QString kRotator = QStringLiteral("&Rotator");
const QString kAddressLabel = QStringLiteral("rotctld at HOST:PORT");
const QString kWidthLabel = QStringLiteral("Beam width in degrees");

QMenu* RotatorMenu() {
    for (QAction* action : MenuOf(QStringLiteral("&View"))->actions()) {
        if (action->text() == kRotator) return action->menu();
    }
    return nullptr;
}

// View > Rotator > `text`, clicked.
void ClickRotatorItem(const QString& text) {
    ClickMenuItem(QStringLiteral("&View"), kRotator);
    QMenu* menu = RotatorMenu();
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->isVisible());
    for (QAction* action : menu->actions()) {
        if (action->text() != text) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no rotator item ") + text));
}

// Types `value` into the dialog the item opens and presses OK; gives what
// the dialog said when it stayed open.
QString AnswerDialog(const QString& item, const QString& label, const QString& value) {
    QString said;
    OnNextDialog([&](QDialog* dialog) {
        QLineEdit* box = EditBeside(dialog, label);
        QVERIFY(box != nullptr);
        box->clear();
        TypeText(box, value);
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
        if (!dialog->isVisible()) return;
        for (QLabel* text : dialog->findChildren<QLabel*>()) {
            if (text->text() != label) said += text->text();
        }
    });
    ClickRotatorItem(item);
    return said;
}

QString Address(const FakeRotator& rotator) {
    return QStringLiteral("127.0.0.1:%1").arg(rotator.port());
}

QLabel* StatusLabel() {
    auto* bar = MainWindow()->findChild<QStatusBar*>();
    if (bar == nullptr) return nullptr;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Rotator"))) return label;
    }
    return nullptr;
}

QString StatusText() {
    const QLabel* label = StatusLabel();
    return label != nullptr ? label->text() : QString();
}

QString StatusMessage() { return MainWindow()->statusBar()->currentMessage(); }

// The turns the rotator was sent: its "+P az el" lines.
QList<QByteArray> TurnLines(const FakeRotator& rotator) {
    QList<QByteArray> lines;
    for (const QByteArray& line : rotator.received()) {
        if (line.startsWith("+P ")) lines << line;
    }
    return lines;
}

// The azimuths of those turns.
QList<double> Turns(const FakeRotator& rotator) {
    QList<double> azimuths;
    for (const QByteArray& line : TurnLines(rotator))
        azimuths << line.split(' ').value(1).toDouble();
    return azimuths;
}

// The bearing the readout gives at `point` for "Short" or "Long".
double ReadoutBearing(QPoint point, const QString& which) {
    MoveTo(point);
    const QRegularExpression line(which + QStringLiteral(" path ([0-9.]+)°"));
    const QRegularExpressionMatch match = line.match(ReadoutText());
    if (!match.hasMatch()) {
        qWarning("no %s path in the readout at %d %d", qPrintable(which), point.x(), point.y());
        return -1;
    }
    return match.captured(1).toDouble();
}

// The texts of the map menu at `point`, after running `choose` on it.
QStringList MapMenuAt(QPoint point, const std::function<void(QMenu*)>& choose = {}) {
    QStringList texts;
    OnNextMenu([&](QMenu* menu) {
        for (QAction* action : menu->actions()) texts << action->text();
        if (choose) choose(menu);
    });
    OpenMenuAt(point);
    return texts;
}

void Choose(QMenu* menu, const QString& start) {
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(start)) action->trigger();
    }
}

int Channel(QRgb pixel, int which) {
    return which == 0 ? qRed(pixel) : which == 1 ? qGreen(pixel) : qBlue(pixel);
}

// Of the pixels round `centre`, how many differ between the two pictures.
int ChangedAround(const QImage& before, const QImage& after, QPoint centre) {
    int changed = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            for (int c = 0; c < 3; ++c) {
                if (Channel(before.pixel(p), c) != Channel(after.pixel(p), c)) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return changed;
}

}  // namespace

class RotatorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void connectCtrlClickAndEscapeSendOnlyWhatTheUserAsks();
    void mapMenuTurnsToEitherPathAndToADrawnTarget();
    void statusSaysMovingThenGreyedOfflineAndARefusalOnce();
    void beamTintsTheMapTowardTheHeadingOnlyAndRedrawsOnlyOnChange();
    void addressAndBeamWidthAreKeptAcrossARestart();
    void ctrlClickTurnsHamlibsOwnRotator();

private:
    void Run(const std::function<void(FakeRotator&)>& steps);
    void Connect(FakeRotator& rotator);
    QPoint AwayFromHome() const;

    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<PassWatch> m_passes;
};

void RotatorWindowTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    WriteFile(QStringLiteral("world.loc"),
              "Kyiv\r\n50:27N\r\n30:31E\r\n20000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
    m_passes = std::make_unique<PassWatch>();
}

void RotatorWindowTest::cleanup() {
    m_passes.reset();
    m_folder.reset();
}

// The degrees a status line gives, "Rotator 299°" or the first of
// "Rotator 120° → 300° (moving)"; -1 for none.
int StatusDegree(const QString& status) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Rotator ([0-9]+)°")).match(status);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Degrees between two bearings, the short way round.
double BearingGapDeg(double aDeg, double bDeg) {
    const double gapDeg = std::fmod(std::fabs(aDeg - bDeg), 360.0);
    return std::min(gapDeg, 360.0 - gapDeg);
}

// The window with a rotator stand-in listening; the window is not linked
// to it yet.
void RotatorWindowTest::Run(const std::function<void(FakeRotator&)>& steps) {
    RunWindowProgram([&] {
        FakeRotator rotator;
        QVERIFY(rotator.listen());
        m_passes->WaitUntilDrawn();
        steps(rotator);
    });
}

void RotatorWindowTest::Connect(FakeRotator& rotator) {
    QCOMPARE(AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel, Address(rotator)),
             QString());
    QTRY_COMPARE(StatusText(), QStringLiteral("Rotator 0°"));
    m_passes->WaitUntilDrawn();
}

// North-west of home, well inside the map's disc.
QPoint RotatorWindowTest::AwayFromHome() const {
    return MapView()->rect().center() + QPoint(-50, -35);
}

void RotatorWindowTest::connectCtrlClickAndEscapeSendOnlyWhatTheUserAsks() {
    Run([&](FakeRotator& rotator) {
        QVERIFY(StatusLabel() == nullptr);
        QCOMPARE(ActionTexts(RotatorMenu()->actions()),
                 (QStringList{"&Connect...", "&Beam width...", "&Stop"}));
        QCOMPARE(
            AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel, QStringLiteral("localhost")),
            QStringLiteral("Give the rotator as HOST:PORT, with a port from 1 to 65535 "
                           "(Hamlib's rotctld listens on 4533)."));
        Connect(rotator);
        QVERIFY(StatusLabel()->isEnabled());
        QVERIFY(
            ReadFile(QStringLiteral("world.ini")).contains("address=" + Address(rotator).toUtf8()));

        // The pointer's moves and a plain click turn nothing.
        const QPoint point = AwayFromHome();
        const double shortDeg = ReadoutBearing(point, QStringLiteral("Short"));
        QTest::mouseClick(MapView(), Qt::LeftButton, {}, point);
        QTest::qWait(1200);
        QVERIFY(Turns(rotator).isEmpty());

        QTest::mouseClick(MapView(), Qt::LeftButton, Qt::ControlModifier, point);
        QTRY_COMPARE(Turns(rotator).size(), 1);
        QVERIFY2(std::fabs(Turns(rotator)[0] - shortDeg) <= 0.051,
                 qPrintable(QString::number(Turns(rotator)[0])));
        QCOMPARE(TurnLines(rotator)[0].split(' ').value(2), QByteArray("0.00"));

        ActivateMainWindow();
        QTest::keySequence(MainWindow(), QKeySequence(Qt::Key_Escape));
        QTRY_VERIFY(rotator.received().contains("+S"));
        QCOMPARE(Turns(rotator).size(), 1);
    });
}

void RotatorWindowTest::mapMenuTurnsToEitherPathAndToADrawnTarget() {
    Run([&](FakeRotator& rotator) {
        // Without a rotator the menu is as it always was.
        const QPoint point = AwayFromHome();
        QCOMPARE(MapMenuAt(point).size(), 4);
        Connect(rotator);
        const double shortDeg = ReadoutBearing(point, QStringLiteral("Short"));
        const double longDeg = ReadoutBearing(point, QStringLiteral("Long"));
        const QStringList texts = MapMenuAt(
            point, [](QMenu* menu) { Choose(menu, QStringLiteral("Turn antenna, long path")); });
        QCOMPARE(texts.mid(4),
                 (QStringList{
                     QString(),
                     QStringLiteral("Turn antenna here (SP %1°)").arg(shortDeg, 0, 'f', 1),
                     QStringLiteral("Turn antenna, long path (LP %1°)").arg(longDeg, 0, 'f', 1),
                 }));
        QTRY_COMPARE(Turns(rotator).size(), 1);
        QVERIFY(std::fabs(Turns(rotator)[0] - longDeg) <= 0.051);

        // Beside a drawn path's target the turn is to the target itself.
        MapMenuAt(point, [](QMenu* menu) { Choose(menu, QStringLiteral("Path to here")); });
        m_passes->WaitUntilDrawn();
        const QPoint beside = point + QPoint(4, 3);
        QVERIFY(ReadoutBearing(beside, QStringLiteral("Short")) != shortDeg);
        const QStringList onTarget = MapMenuAt(
            beside, [](QMenu* menu) { Choose(menu, QStringLiteral("Turn antenna here")); });
        QVERIFY(onTarget.contains(
            QStringLiteral("Turn antenna here (SP %1°)").arg(shortDeg, 0, 'f', 1)));
        QTRY_COMPARE(Turns(rotator).size(), 2);
        QVERIFY(std::fabs(Turns(rotator)[1] - shortDeg) <= 0.051);
    });
}

void RotatorWindowTest::statusSaysMovingThenGreyedOfflineAndARefusalOnce() {
    Run([&](FakeRotator& rotator) {
        // A rotator at 10 degrees that moves 2 on a turn, then stands.
        double azDeg = 10;
        bool refuse = false;
        const auto standard = rotator.answer;
        rotator.answer = [&](const QByteArray& line) -> QByteArray {
            if (line == "+p") return FakeRotator::Position(azDeg, 0);
            if (line.startsWith("+P ") && refuse) return "RPRT -1\n";
            if (line.startsWith("+P ")) azDeg += 2;
            return standard(line);
        };
        QCOMPARE(AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel, Address(rotator)),
                 QString());
        QTRY_COMPARE(StatusText(), QStringLiteral("Rotator 10°"));
        const MessageWatch messages;

        QTest::mouseClick(MapView(), Qt::LeftButton, Qt::ControlModifier, AwayFromHome());
        QTRY_COMPARE(Turns(rotator).size(), 1);
        const QString moving =
            QStringLiteral(" → %1° (moving)").arg(std::lround(Turns(rotator)[0]));
        QTRY_VERIFY2(StatusText().endsWith(moving), qPrintable(StatusText()));

        ActivateMainWindow();
        QTest::keySequence(MainWindow(), QKeySequence(Qt::Key_Escape));
        QTRY_VERIFY(!StatusText().contains(QStringLiteral("moving")));
        refuse = true;
        QTest::mouseClick(MapView(), Qt::LeftButton, Qt::ControlModifier, AwayFromHome());
        QTRY_VERIFY2(StatusMessage().startsWith(QStringLiteral("rotator refused ")),
                     qPrintable(StatusMessage()));
        QVERIFY(StatusMessage().endsWith(QStringLiteral(": its range is 0 to 360")));

        rotator.close();
        QTRY_VERIFY2(StatusText().endsWith(QStringLiteral("(rotator offline)")),
                     qPrintable(StatusText()));
        QVERIFY(!StatusLabel()->isEnabled());
        // Nothing is kept for later: a turn asked while offline is said, not sent.
        const qsizetype sent = Turns(rotator).size();
        QTest::mouseClick(MapView(), Qt::LeftButton, Qt::ControlModifier, AwayFromHome());
        QTRY_VERIFY(StatusMessage().startsWith(QStringLiteral("not turned")));
        QCOMPARE(Turns(rotator).size(), sent);
        QVERIFY(messages.Texts().isEmpty());
    });
}

void RotatorWindowTest::beamTintsTheMapTowardTheHeadingOnlyAndRedrawsOnlyOnChange() {
    Run([&](FakeRotator& rotator) {
        const auto standard = rotator.answer;
        rotator.answer = [&](const QByteArray& line) -> QByteArray {
            if (line == "+p") return FakeRotator::Position(90.2, 0);  // east
            return standard(line);
        };
        // The picture with the status bar but no beam: no rotator answers
        // on port 1.
        QCOMPARE(AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel,
                              QStringLiteral("127.0.0.1:1")),
                 QString());
        QTRY_VERIFY(StatusText().endsWith(QStringLiteral("(rotator offline)")));
        m_passes->WaitUntilDrawn();
        const QImage before = Grab(MapView());
        QCOMPARE(AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel, Address(rotator)),
                 QString());
        QTRY_COMPARE(StatusText(), QStringLiteral("Rotator 90°"));
        const int drawn = m_passes->WaitUntilDrawn();
        const QImage after = Grab(MapView());
        const QPoint centre = MapView()->rect().center();
        const int reach = std::min(MapView()->width(), MapView()->height()) / 6;
        const QPoint east = centre + QPoint(reach, 0);
        const QPoint west = centre - QPoint(reach, 0);
        QVERIFY(ChangedAround(before, after, east) > 40);
        const QRgb tint = after.pixel(east);
        QVERIFY2(qRed(tint) > qBlue(tint) + 30, qPrintable(QString::number(tint, 16)));
        QCOMPARE(ChangedAround(before, after, west), 0);

        // Polls that find the heading where it was draw nothing.
        QTest::qWait(2500);
        QCOMPARE(m_passes->WaitUntilDrawn(), drawn);

        // Export writes the map as shown: the beam goes with it.
        Export(QStringLiteral("beam.png"));
        const QImage exported(QStringLiteral("beam.png"));
        QCOMPARE(exported.size(), after.size());
        const QRgb exportedTint = exported.pixel(east);
        QVERIFY2(qRed(exportedTint) > qBlue(exportedTint) + 30,
                 qPrintable(QString::number(exportedTint, 16)));
    });
}

void RotatorWindowTest::addressAndBeamWidthAreKeptAcrossARestart() {
    quint16 port = 0;
    Run([&](FakeRotator& rotator) {
        Connect(rotator);
        port = rotator.port();
        QVERIFY(AnswerDialog(QStringLiteral("&Beam width..."), kWidthLabel, QStringLiteral("0"))
                    .contains(QStringLiteral("from 1 to 360")));
        QCOMPARE(AnswerDialog(QStringLiteral("&Beam width..."), kWidthLabel, QStringLiteral("20")),
                 QString());
    });
    const QByteArray options = ReadFile(QStringLiteral("world.ini"));
    QVERIFY(options.contains("[rotator]"));
    QVERIFY(options.contains("beamwidth=20"));
    QVERIFY(options.contains("address=127.0.0.1:" + QByteArray::number(port)));

    RunWindowProgram([&] {
        // The window links again by itself, retrying until the daemon is up.
        FakeRotator rotator;
        QVERIFY(rotator.listen(port));
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(), QStringLiteral("Rotator 0°"), 10000);
        QVERIFY(Turns(rotator).isEmpty());
        QVERIFY(!rotator.received().contains("+S"));
    });
}

// Against Hamlib's own rotctld and its dummy rotator (range -180 to 450,
// about 6 degrees a second): the window links, Ctrl+click turns it to the
// point's short-path bearing (north-west of Kyiv, sent below north as
// about -60), and the status line follows it there.
void RotatorWindowTest::ctrlClickTurnsHamlibsOwnRotator() {
    if (!RotctldProcess::Installed()) QSKIP("rotctld is not installed (libhamlib-utils)");
    RotctldProcess daemon(FreeLoopbackPort());
    QVERIFY(daemon.Port() != 0 && daemon.Start());
    RunWindowProgram([&] {
        m_passes->WaitUntilDrawn();
        const QString address = QStringLiteral("127.0.0.1:%1").arg(daemon.Port());
        QCOMPARE(AnswerDialog(QStringLiteral("&Connect..."), kAddressLabel, address), QString());
        // The daemon may take a moment to listen: the first retry comes after 1 s.
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(), QStringLiteral("Rotator 0°"), 10000);
        m_passes->WaitUntilDrawn();
        const QPoint point = AwayFromHome();
        const double shortDeg = ReadoutBearing(point, QStringLiteral("Short"));
        QTest::mouseClick(MapView(), Qt::LeftButton, Qt::ControlModifier, point);
        QTRY_VERIFY_WITH_TIMEOUT(StatusText().contains(QStringLiteral("(moving)")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!StatusText().contains(QStringLiteral("(moving)")), 30000);
        const int arrivedDeg = StatusDegree(StatusText());
        QVERIFY2(arrivedDeg >= 0 && BearingGapDeg(arrivedDeg, shortDeg) <= 1.5,
                 qPrintable(StatusText() + QStringLiteral(" for ") + QString::number(shortDeg)));
    });
}

KARTOLA_WINDOW_TEST_MAIN(RotatorWindowTest)
#include "RotatorWindowTest.moc"
