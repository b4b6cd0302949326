// The readout under the pointer and the map's menu (paths, centring,
// copying), checked against what the map draws: a small mark drawn at a
// place shows where on the screen that place is.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "WindowHarness.h"
#include "geo/HomePath.h"
#include "geo/Maidenhead.h"
#include "text/CoordinateText.h"

namespace {

constexpr int kGreatCircle = 0;
constexpr int kMercator = 1;
const LatLon kGreenwich{51.477783, 0};

void ChooseInMenuAt(QPoint point, const QString& command) {
    OnNextMenu([command](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == command) action->trigger();
        }
    });
    OpenMenuAt(point);
}

// One path line of the readout: "Short path 51.2° 5552 km (3450 mi)".
struct ReadPath {
    double bearingDeg = -1;
    double km = -1;
};

ReadPath ReadPathLine(const QString& line, const QString& which) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\w+) path ([\\d.]+)\u00b0 (\\d+) km \\((\\d+) mi\\)$"));
    const auto match = pattern.match(line);
    if (!match.hasMatch() || match.captured(1) != which) return {};
    return {match.captured(2).toDouble(), match.captured(3).toDouble()};
}

// The label a path carries on the map: its short way, as the readout at
// its end reads it ("51.2° 5552 km").
QString PathLabelOf(const QString& readout) {
    QString line = readout.section(QLatin1Char('\n'), 1, 1);
    line.remove(QStringLiteral("Short path "));
    return line.section(QStringLiteral(" ("), 0, 0);
}

double BearingGap(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return std::min(gap, 360 - gap);
}

QByteArray Mark(LatLon place) {
    const auto corner = [&](double dLon, double dLat) {
        return QByteArray::number(place.lonDeg + dLon, 'f', 3) + ' ' +
               QByteArray::number(place.latDeg + dLat, 'f', 3) + '\n';
    };
    return "99 C 5\n" + corner(-0.4, 0) + corner(0, 0.4) + corner(0.4, 0) + corner(0, -0.4) +
           corner(-0.4, 0);
}

}  // namespace

class ReadoutAndPathsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readoutShowsThePositionUnderThePointer_data();
    void readoutShowsThePositionUnderThePointer();
    void readoutAtHomeIsExact();
    void readoutHidesOffTheWorldAndWhenThePointerLeaves();
    void readoutLiesOverThePictureAndStartsNoPass();
    void readoutKeepsTheScreenFrameAfterAPrintedPage();
    void readoutFitsASmallWindow();
    void readoutReadsThePictureUntilTheNewSettingsAreDrawn();
    void contextMenuOffersItsFourCommands();
    void pathToHereAndClearPath();
    void centreMapHereMakesThePointHomeWithoutSaving();
    void copyPositionPutsTheReadoutOnTheClipboard();
    void menuKeyOpensTheMenuAtThePointer();
    void printedPageCarriesThePathWhenShown();

private:
    // Runs `steps` in the window program, its window 1000 x 900.
    void Run(const std::function<void()>& steps);
    // New settings, as the Location dialog takes them, and their picture.
    void Show(int mapType, const QString& latitude, const QString& longitude,
              const QString& radiusKm);
    void Redraw();
    // Where `place` is on the screen: the middle of a mark drawn there.
    QPoint PointOf(LatLon place);
    // The point near `near` whose readout starts with `text`.
    QPoint ExactPoint(QPoint near, const QString& text);
    // The page printed now, as text.
    QString Printed();

    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<PassWatch> m_passes;
};

void ReadoutAndPathsTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
    m_passes = std::make_unique<PassWatch>();
}

void ReadoutAndPathsTest::cleanup() {
    m_passes.reset();
    m_folder.reset();
}

void ReadoutAndPathsTest::Run(const std::function<void()>& steps) {
    RunWindowProgram([&] {
        MainWindow()->resize(1000, 900);
        m_passes->WaitUntilDrawn();
        steps();
    });
}

void ReadoutAndPathsTest::Show(int mapType, const QString& latitude, const QString& longitude,
                               const QString& radiusKm) {
    WithLocationDialog([&](QDialog* dialog) {
        const auto fill = [dialog](const char* label, const QString& text) {
            QLineEdit* edit = EditBeside(dialog, QLatin1String(label));
            QVERIFY(edit != nullptr);
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        fill("Latitude", latitude);
        fill("Longitude", longitude);
        fill("Map Radius", radiusKm);
        Click(ButtonNamed(
            dialog, mapType == kMercator ? QStringLiteral("Mercator") : QStringLiteral("Azimuth")));
        Click(ButtonNamed(dialog, QStringLiteral("OK")));
    });
    m_passes->WaitUntilDrawn();
}

void ReadoutAndPathsTest::Redraw() {
    ClickMenuBar(QStringLiteral("&Redraw"));
    m_passes->WaitUntilDrawn();
}

QPoint ReadoutAndPathsTest::PointOf(LatLon place) {
    PointerOut();
    WriteWorld(kSmallWorld);
    Redraw();
    const QImage without = Grab(MapView());
    WriteWorld(kSmallWorld + Mark(place));
    Redraw();
    const QRect mark = DifferenceBox(without, Grab(MapView()));
    WriteWorld(kSmallWorld);
    Redraw();
    if (mark.isEmpty() || mark.width() > 40 || mark.height() > 40) {
        qWarning("no mark where %g %g is drawn", place.latDeg, place.lonDeg);
        return {};
    }
    return mark.center();
}

QPoint ReadoutAndPathsTest::ExactPoint(QPoint near, const QString& text) {
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            MoveTo(near + QPoint(dx, dy));
            if (ReadoutText().startsWith(text)) return near + QPoint(dx, dy);
        }
    }
    qWarning("no point near the mark reads %s", qPrintable(text));
    return near;
}

QString ReadoutAndPathsTest::Printed() {
    const QString page = m_folder->Path(QStringLiteral("page.pdf"));
    QFile::remove(page);
    PrintToFile(page);
    m_passes->WaitUntilDrawn();
    return PdfText(page);
}

void ReadoutAndPathsTest::readoutShowsThePositionUnderThePointer_data() {
    QTest::addColumn<int>("mapType");
    QTest::addColumn<QString>("radiusKm");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // Targets in the middle of their locator squares, so that a device unit
    // either way keeps the square.
    QTest::newRow("great circle, JN18 from Greenwich") << kGreatCircle << "3000" << 48.5 << 3.0;
    QTest::newRow("great circle, FN30 from Greenwich") << kGreatCircle << "6000" << 40.5 << -73.0;
    QTest::newRow("plate, KK00") << kMercator << "14000" << 10.5 << 21.0;
    QTest::newRow("plate, GF79") << kMercator << "14000" << -30.5 << -45.0;
}

// The readout names the position under the pointer, its locator and the
// paths to it from home, as the map on the screen places it.
void ReadoutAndPathsTest::readoutShowsThePositionUnderThePointer() {
    QFETCH(int, mapType);
    QFETCH(QString, radiusKm);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    Run([&] {
        Show(mapType, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"), radiusKm);
        const LatLon target{latitude, longitude};
        MoveTo(PointOf(target));
        QVERIFY(Readout()->isVisible());

        const QStringList lines = ReadoutText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        const QStringList place = lines[0].split(QLatin1Char(' '));
        QCOMPARE(place.size(), 3);
        double readLat = 0;
        double readLon = 0;
        ParseLatLon(place[0].toLatin1().constData(), place[1].toLatin1().constData(), readLat,
                    readLon);
        QVERIFY2(std::fabs(readLat - latitude) < 0.4, qPrintable(lines[0]));
        QVERIFY2(std::fabs(readLon - longitude) < 0.4, qPrintable(lines[0]));
        QCOMPARE(place[2].left(4), QString::fromStdString(LocatorOf(target)).left(4));

        const HomePath expected = PathFromHome(kGreenwich, target);
        const ReadPath shortPath = ReadPathLine(lines[1], QStringLiteral("Short"));
        const ReadPath longPath = ReadPathLine(lines[2], QStringLiteral("Long"));
        QVERIFY2(BearingGap(shortPath.bearingDeg, expected.shortBearingDeg) < 1.5,
                 qPrintable(lines[1]));
        QVERIFY2(std::fabs(shortPath.km - expected.shortKm) < 60, qPrintable(lines[1]));
        QVERIFY2(BearingGap(longPath.bearingDeg, expected.longBearingDeg) < 1.5,
                 qPrintable(lines[2]));
        QVERIFY2(std::fabs(longPath.km - expected.longKm) < 60, qPrintable(lines[2]));
    });
}

// The centre of the great-circle map is home itself; its figures are the
// ones HomePath gives for a target at home.
void ReadoutAndPathsTest::readoutAtHomeIsExact() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5000"));
        ExactPoint(PointOf({0, 0}), QStringLiteral("0:00.000N 0:00.000E "));
        QCOMPARE(ReadoutText(), QStringLiteral("0:00.000N 0:00.000E JJ00aa\n"
                                               "Short path 0.0\u00b0 0 km (0 mi)\n"
                                               "Long path 180.0\u00b0 40008 km (24860 mi)"));
    });
}

void ReadoutAndPathsTest::readoutHidesOffTheWorldAndWhenThePointerLeaves() {
    Run([&] {
        // At 20000 km the antipode is near the map's rim: the corners lie past it.
        Show(kGreatCircle, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20000"));
        // Beside home, where the map draws its own mark.
        const QPoint centre = PointOf({10, 10});
        MoveTo(centre);
        QVERIFY(Readout()->isVisible());
        QTest::mouseMove(MapView(), QPoint(2, 2));
        QTRY_VERIFY(!Readout()->isVisible());

        MoveTo(centre);
        QVERIFY(Readout()->isVisible());
        PointerOut();
        QVERIFY(!Readout()->isVisible());
    });
}

// The readout is a box over the map: the picture, its size and the
// passes are as they were without it, and it steps out of the pointer's way.
void ReadoutAndPathsTest::readoutLiesOverThePictureAndStartsNoPass() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("5000"));
        const QPoint centre = PointOf(kGreenwich);
        const QImage before = Grab(MapView());
        const QSize size = MapView()->size();
        const int passes = m_passes->Passes();
        for (int step = 0; step < 20; ++step) {
            MoveTo(centre + QPoint(7 * step, -5 * step));
            QVERIFY(!Readout()->isVisible() || MapView()->rect().contains(Readout()->geometry()));
        }
        QCOMPARE(m_passes->Passes(), passes);
        QVERIFY(!m_passes->Drawing());
        QCOMPARE(MapView()->size(), size);
        MoveTo(centre);
        QVERIFY(Readout()->isVisible());

        // Under the box: the box moves to the other corner.
        const QPoint under = Readout()->geometry().center();
        MoveTo(under);
        if (Readout()->isVisible()) QVERIFY(!Readout()->geometry().contains(under));
        PointerOut();
        QVERIFY(Grab(MapView()) == before);
    });
}

// In a 220 x 240 window the box stays inside the map, covers no more than
// a quarter of it and shows its text whole: the position line at least.
void ReadoutAndPathsTest::readoutFitsASmallWindow() {
    RunWindowProgram([&] {
        MainWindow()->resize(220, 240);
        m_passes->WaitUntilDrawn();
        const QRect view = MapView()->rect();
        MoveTo(view.center());
        QVERIFY(Readout()->isVisible());
        const QRect box = Readout()->geometry();
        QVERIFY2(view.contains(box), qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                                    .arg(box.width())
                                                    .arg(box.height())
                                                    .arg(box.x())
                                                    .arg(box.y())
                                                    .arg(view.width())
                                                    .arg(view.height())));
        QVERIFY(box.width() * box.height() * 4 <= view.width() * view.height());
        QVERIFY(Readout()->sizeHint().width() <= box.width());
        QVERIFY2(ReadoutText().contains(QRegularExpression(QStringLiteral("^\\S+[NS] \\S+[EW] "
                                                                          "[A-R]{2}[0-9]{2}"))),
                 qPrintable(ReadoutText()));
    });
}

// A printed page is drawn for paper; the readout goes on reading the
// picture on the screen.
void ReadoutAndPathsTest::readoutKeepsTheScreenFrameAfterAPrintedPage() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5000"));
        const QString home = QStringLiteral("0:00.000N 0:00.000E JJ00aa\n");
        const QPoint centre = ExactPoint(PointOf({0, 0}), home);
        const MessageWatch messages;
        PrintToFile(m_folder->Path(QStringLiteral("page.pdf")));
        QVERIFY(messages.Texts().isEmpty());
        MoveTo(centre);
        QVERIFY2(ReadoutText().startsWith(home), qPrintable(ReadoutText()));
    });
}

// New settings are not on the screen until their pass ends: until then the
// readout reads the map that is.
void ReadoutAndPathsTest::readoutReadsThePictureUntilTheNewSettingsAreDrawn() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("5000"));
        const QString home = QStringLiteral("51:28.667N 0:00.000E ");
        const QPoint centre = ExactPoint(PointOf(kGreenwich), home);
        PointerOut();
        // A world that takes a while to draw keeps the new pass running.
        WriteLargeWorld();
        WithLocationDialog([](QDialog* dialog) {
            Click(ButtonNamed(dialog, QStringLiteral("Mercator")));
            Click(ButtonNamed(dialog, QStringLiteral("OK")));
        });
        QTRY_VERIFY(m_passes->Drawing());
        MoveTo(centre);
        QVERIFY(m_passes->Drawing());
        QVERIFY2(ReadoutText().startsWith(home), qPrintable(ReadoutText()));

        // Once drawn, the same point is on the plate, near latitude 0.
        m_passes->WaitUntilDrawn();
        MoveTo(centre);
        QVERIFY2(!ReadoutText().startsWith(QStringLiteral("51:28.667N")),
                 qPrintable(ReadoutText()));
    });
}

void ReadoutAndPathsTest::contextMenuOffersItsFourCommands() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20000"));
        // Beside home, where the map draws its own mark.
        const QPoint centre = PointOf({10, 10});
        QStringList texts;
        QStringList enabled;
        const auto record = [&](QMenu* menu) {
            texts.clear();
            enabled.clear();
            for (QAction* action : menu->actions()) {
                texts << action->text();
                if (action->isEnabled()) enabled << action->text();
            }
        };
        OnNextMenu(record);
        OpenMenuAt(centre);
        QCOMPARE(texts,
                 (QStringList{"Path to here", "Clear path", "Centre map here", "Copy position"}));
        QCOMPARE(enabled, (QStringList{"Path to here", "Centre map here", "Copy position"}));

        // Off the world only a path to clear would be offered.
        OnNextMenu(record);
        OpenMenuAt({2, 2});
        QVERIFY(enabled.isEmpty());
    });
}

void ReadoutAndPathsTest::pathToHereAndClearPath() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("6000"));
        const QPoint point = PointOf({40.5, -73.0});
        const QImage plain = Grab(MapView());

        ChooseInMenuAt(point, QStringLiteral("Path to here"));
        m_passes->WaitUntilDrawn();
        PointerOut();
        QVERIFY(Grab(MapView()) != plain);
        QStringList enabled;
        OnNextMenu([&enabled](QMenu* menu) {
            for (QAction* action : menu->actions())
                if (action->isEnabled()) enabled << action->text();
        });
        OpenMenuAt(point);
        QVERIFY(enabled.contains(QStringLiteral("Clear path")));

        // Kept, and drawn again, when the window changes size.
        MainWindow()->resize(900, 800);
        m_passes->WaitUntilDrawn();
        MainWindow()->resize(1000, 900);
        m_passes->WaitUntilDrawn();
        QVERIFY(Grab(MapView()) != plain);

        ChooseInMenuAt(point, QStringLiteral("Clear path"));
        m_passes->WaitUntilDrawn();
        PointerOut();
        QVERIFY(Grab(MapView()) == plain);
    });
}

void ReadoutAndPathsTest::centreMapHereMakesThePointHomeWithoutSaving() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("6000"));
        const LatLon place{40.5, -73.0};
        const QPoint point = PointOf(place);
        MoveTo(point);
        const QStringList there = ReadoutText().section(QLatin1Char('\n'), 0, 0).split(' ');
        QCOMPARE(there.size(), 3);
        ChooseInMenuAt(point, QStringLiteral("Centre map here"));
        m_passes->WaitUntilDrawn();
        WithLocationDialog([&there](QDialog* dialog) {
            QCOMPARE(EditBeside(dialog, QStringLiteral("Latitude"))->text(), there[0]);
            QCOMPARE(EditBeside(dialog, QStringLiteral("Longitude"))->text(), there[1]);
        });
        QVERIFY(!QFile::exists(QStringLiteral("world.loc")));

        // The new map has the point in its middle.
        const QString centre = there[0] + QLatin1Char(' ') + there[1];
        ExactPoint(PointOf(place), centre);
        QVERIFY2(ReadoutText().startsWith(centre), qPrintable(ReadoutText()));
    });
}

void ReadoutAndPathsTest::copyPositionPutsTheReadoutOnTheClipboard() {
    Run([&] {
        Show(kMercator, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("14000"));
        const QPoint point = PointOf({10.5, 21.0});
        MoveTo(point);
        const QString shown = ReadoutText();
        QVERIFY(!shown.isEmpty());
        QGuiApplication::clipboard()->clear();
        ChooseInMenuAt(point, QStringLiteral("Copy position"));
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    });
}

// The Menu key opens the map's menu where the pointer is: the path goes
// there, as the page printed then shows.
void ReadoutAndPathsTest::menuKeyOpensTheMenuAtThePointer() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("6000"));
        const QPoint point = PointOf({40.5, -73.0});
        const QImage plain = Grab(MapView());
        MoveTo(point);
        const QString label = PathLabelOf(ReadoutText());
        OnNextMenu([](QMenu* menu) {
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Path to here")) action->trigger();
        });
        QTest::keyClick(MapView(), Qt::Key_Menu);
        m_passes->WaitUntilDrawn();
        PointerOut();
        QVERIFY(Grab(MapView()) != plain);
        const QString page = Printed();
        if (page.isNull()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
        QVERIFY2(page.contains(label), qPrintable(label + " not in: " + page));
    });
}

// The page shows the path's label (its bearing and distance) while the
// path is shown, and not once it is cleared.
void ReadoutAndPathsTest::printedPageCarriesThePathWhenShown() {
    Run([&] {
        Show(kGreatCircle, QStringLiteral("51:28.667N"), QStringLiteral("0:00.000E"),
             QStringLiteral("6000"));
        const QPoint point = PointOf({40.5, -73.0});
        MoveTo(point);
        const QString label = PathLabelOf(ReadoutText());
        QVERIFY(label.contains(QStringLiteral(" km")));
        ChooseInMenuAt(point, QStringLiteral("Path to here"));
        m_passes->WaitUntilDrawn();
        const QString withPath = Printed();
        if (withPath.isNull()) QSKIP("pdftotext is not installed (tools/setup.sh test)");
        QVERIFY2(withPath.contains(label), qPrintable(label + " not in: " + withPath));

        ChooseInMenuAt(point, QStringLiteral("Clear path"));
        m_passes->WaitUntilDrawn();
        QVERIFY(!Printed().contains(label));
    });
}

KARTOLA_WINDOW_TEST_MAIN(ReadoutAndPathsTest)
#include "ReadoutAndPathsTest.moc"
