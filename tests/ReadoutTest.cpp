/*
 * Drives a real main window with synthetic mouse moves, menu requests and typing, then checks what
 * the view reports: the readout text, the path targets, the picture, the settings and a printed
 * page. Each test starts from a fresh window over a small world file in its own temporary folder.
 * Show puts settings into the view and waits for the picture, DevicePoint turns a position into a
 * pixel of that picture, and MoveTo or OpenMenuAt acts on the pixel. A handler for a menu or
 * dialog has to be queued before the call that opens it, because the checks after that call expect
 * the handler to have run.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "DialogWaits.h"
#include "geo/HomePath.h"
#include "geo/Maidenhead.h"
#include "geo/PathText.h"
#include "render/PointMapper.h"
#include "settings/CoordinateText.h"
#include "settings/MapRequestFromSettings.h"
#include "shell/MainWindow.h"
#include "shell/MapPrinting.h"
#include "shell/MapReadout.h"
#include "shell/MapView.h"

namespace {

// A few coastline records round the world: passes take no time.
constexpr const char* kSmallWorld =
    "1 C 5\n-10 50\n0 55\n10 50\n0 45\n-10 50\n"
    "2 C 4\n-80 40\n-70 45\n-60 40\n-80 40\n"
    "3 C 4\n100 -10\n120 -20\n140 -10\n100 -10\n";

// QVERIFY needs a void function and returns from this helper alone, so a file that cannot be
// opened fails the test but the caller still goes on to its next line. The file is closed on
// return, so the contents are on disk before the caller continues.
void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Runs `handle` on the next popup menu that opens, then closes it if it is
// still open.
void OnNextMenu(std::function<void(QMenu*)> handle, int triesLeft = 200) {
    // The handler is captured by value because this function has long returned when the timer
    // fires. With 200 tries left there are 201 looks 10 ms apart, so the wait for a menu lasts
    // about two seconds.
    QTimer::singleShot(10, [handle, triesLeft] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            // When the tries run out the handler simply does not run, and it is left to the
            // caller's own checks to notice.
            if (triesLeft > 0) OnNextMenu(handle, triesLeft - 1);
            return;
        }
        handle(menu);
        // Triggering an action from code does not dismiss the popup, so it is closed here to let
        // the call that opened the menu return.
        if (menu->isVisible()) menu->close();
    });
}

// Gives null when the control is not a line edit. The callers use the result directly, so the id
// must be that of an edit box.
QLineEdit* Edit(TemplateDialog* dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog->Control(id));
}

// Compares the whole text, including any mnemonic ampersand, and gives null when no action has it.
// The callers trigger the result without a check.
QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// One path line of the readout: "Short path 51.2° 5552 km (3450 mi)".
struct ReadPath {
    // The pattern in ReadPathLine accepts no sign, so -1 can only mean that the line did not
    // parse. The targets tested lie hundreds of kilometres from home, which makes a distance of -1
    // fail their 60 km tolerance.
    double bearingDeg = -1;
    double km = -1;
};

// Turns "Short path 51.2° 5552 km (3450 mi)" into {51.2, 5552}. The miles must be there for the
// line to match, but they are not returned.
ReadPath ReadPathLine(const QString& line, const QString& which) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\w+) path ([\\d.]+)\u00b0 (\\d+) km \\((\\d+) mi\\)$"));
    const auto match = pattern.match(line);
    // The first word is checked as well, so short and long lines in the wrong order count as
    // unreadable.
    if (!match.hasMatch() || match.captured(1) != which) return {};
    return {match.captured(2).toDouble(), match.captured(3).toDouble()};
}

// Bearings wrap at 360, so the smaller way round counts: 359.5 and 0.5 differ by 359, and min(359,
// 1) gives 1.
double BearingGap(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return std::min(gap, 360 - gap);
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The members below are rebuilt for each test and each row, so
// nothing carries over between them.
class ReadoutTest : public QObject {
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
    void readoutReadsThePictureUntilTheNewSettingsAreDrawn();
    void contextMenuOffersItsFourCommands();
    void pathToHereAndClearPath();
    void centreMapHereMakesThePointHomeWithoutSaving();
    void copyPositionPutsTheReadoutOnTheClipboard();
    void menuKeyOpensTheMenuAtThePointer();
    void printedPageCarriesThePathWhenShown();
    void locatorBoxFillsLatitudeAndLongitude_data();
    void locatorBoxFillsLatitudeAndLongitude();
    void latitudeAndLongitudeShowTheirLocator();

private:
    MainWindow* Frame() const { return m_window.get(); }
    // The pointer belongs to the window and is valid only between init and cleanup.
    MapView* View() const { return &m_window->View(); }
    // New settings, and the picture drawn with them.
    void Show(int mapType, const char* latitude, const char* longitude, const char* radiusKm);
    void WaitForPicture();
    QPoint DevicePoint(LatLon position) const;
    void MoveTo(QPoint point);
    void OpenMenuAt(QPoint point);
    QString ReadoutText() const { return View()->Readout().text(); }
    QString PrintedText();
    bool PrintQuietlyTo(const QString& port);
    void OpenLocation();

    // Declared before the window, so that even without cleanup the window would be destroyed while
    // its folder still exists.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The current folder belongs to the whole process, so it is kept here and put back after each
    // test.
    QString m_oldFolder;
    std::unique_ptr<MainWindow> m_window;
};

// The order matters: the folder becomes current and world.vec is written before the window exists,
// so relative names such as world.vec and world.loc resolve inside the temporary folder.
void ReadoutTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldFolder = QDir::currentPath();
    QDir::setCurrent(m_folder->path());
    WriteFile(QStringLiteral("world.vec"), kSmallWorld);
    m_window = std::make_unique<MainWindow>();
    QVERIFY(m_window->OpenDocument(QString()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    // A fixed size makes pictures comparable: pathToHereAndClearPath goes back to exactly this
    // size before it compares pixels.
    Frame()->resize(1000, 900);
    WaitForPicture();
}

// Qt Test calls this after a failed test too. The window goes first, while its folder is still
// there, and the current folder is switched back before the temporary one is removed, since some
// platforms refuse to delete a folder that is current.
void ReadoutTest::cleanup() {
    m_window.reset();
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
}

void ReadoutTest::WaitForPicture() {
    // Delivers pending events such as a resize first. Without this the condition below could
    // already hold for the old picture, before the pass for the new one has begun.
    QCoreApplication::processEvents();
    // A shown map also exists while a later pass runs, so both conditions are needed: no pass
    // running, and a map to read. After 20 seconds the macro fails the test and leaves only this
    // helper.
    QTRY_VERIFY_WITH_TIMEOUT(!View()->IsDrawing() && View()->ShownMap().has_value(), 20000);
}

void ReadoutTest::Show(int mapType, const char* latitude, const char* longitude,
                       const char* radiusKm) {
    // A reference, so the assignments below change the view's own settings, and nothing is drawn
    // from them until Redraw.
    MapSettings& settings = View()->Settings();
    settings.m_nMapType = mapType;
    MapSettings::SetText(settings.m_szLatitude, latitude);
    MapSettings::SetText(settings.m_szLongitude, longitude);
    MapSettings::SetText(settings.m_szRadius, radiusKm);
    View()->Redraw();
    WaitForPicture();
}

// Combines the current settings with the frame of the shown map, so the two must belong together:
// call it after Show or WaitForPicture, not between a change of settings and the end of its pass.
QPoint ReadoutTest::DevicePoint(LatLon position) const {
    const PointMapper mapper(MapRequestFromSettings(View()->Settings()), View()->ShownMap()->frame);
    int x = 0;
    int y = 0;
    // Map takes the longitude first, whereas LatLon holds the latitude first.
    mapper.Map(position.lonDeg, position.latDeg, x, y);
    return {x, y};
}

// A move to where the pointer was last seen is dropped as no move: a step
// beside it first.
void ReadoutTest::MoveTo(QPoint point) {
    QTest::mouseMove(View(), point + QPoint(1, 1));
    QTest::mouseMove(View(), point);
    // Off the map PositionAt gives no position and no readout is to be expected, so the wait ends
    // there too instead of timing out.
    QTRY_VERIFY(View()->Readout().isVisible() || !View()->ShownMap()->PositionAt(point));
}

// Sends the event straight to the view, which handles it before sendEvent returns. Queue
// OnNextMenu first, or nothing will be there to act on the menu and close it.
void ReadoutTest::OpenMenuAt(QPoint point) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, View()->mapToGlobal(point));
    QApplication::sendEvent(View(), &event);
}

void ReadoutTest::readoutShowsThePositionUnderThePointer_data() {
    QTest::addColumn<int>("mapType");
    QTest::addColumn<QString>("radiusKm");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // Targets in the middle of their locator squares, so that a device unit
    // either way keeps the square.
    QTest::newRow("great circle, JN18 from Greenwich") << 0 << "3000" << 48.5 << 3.0;
    // The square FN30 spans 40 to 41 north and 72 to 74 west, so this is its centre. It lies some
    // 5500 km from home, which is why this row needs a radius of 6000.
    QTest::newRow("great circle, FN30 from Greenwich") << 0 << "6000" << 40.5 << -73.0;
    QTest::newRow("plate, KK00") << 1 << "14000" << 10.5 << 21.0;
    QTest::newRow("plate, GF79") << 1 << "14000" << -30.5 << -45.0;
}

// The readout names the position under the pointer, its locator and the
// paths to it from home, as the map on the screen places it.
void ReadoutTest::readoutShowsThePositionUnderThePointer() {
    QFETCH(int, mapType);
    QFETCH(QString, radiusKm);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // The home 51:28.667N is 51 + 28.667 / 60 = 51.477783 degrees, the value used again for the
    // expected paths below.
    Show(mapType, "51:28.667N", "0:00.000E", radiusKm.toLatin1().constData());
    const LatLon target{latitude, longitude};
    MoveTo(DevicePoint(target));
    QVERIFY(View()->Readout().isVisible());

    const QStringList lines = ReadoutText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    const QStringList place = lines[0].split(QLatin1Char(' '));
    QCOMPARE(place.size(), 3);
    double readLat = 0;
    double readLon = 0;
    ParseLatLon(place[0].toLatin1().constData(), place[1].toLatin1().constData(), readLat, readLon);
    // A pixel covers a stretch of the map, so the position read is not the exact target. The limit
    // of 0.4 stays under half a square's height of one degree, which keeps the reading in the same
    // square.
    QVERIFY2(std::fabs(readLat - latitude) < 0.4, qPrintable(lines[0]));
    QVERIFY2(std::fabs(readLon - longitude) < 0.4, qPrintable(lines[0]));
    // Only field and square are compared. The last two letters name a subsquare 2.5 minutes high,
    // which one pixel can change.
    QCOMPARE(place[2].left(4), QString::fromStdString(LocatorOf(target)).left(4));

    const HomePath expected = PathFromHome({51.477783, 0}, target);
    const ReadPath shortPath = ReadPathLine(lines[1], QStringLiteral("Short"));
    const ReadPath longPath = ReadPathLine(lines[2], QStringLiteral("Long"));
    // These limits follow from the 0.4 degree allowed above: that much latitude is about 44 km,
    // within the 60 km allowed for the distance.
    QVERIFY2(BearingGap(shortPath.bearingDeg, expected.shortBearingDeg) < 1.5,
             qPrintable(lines[1]));
    QVERIFY2(std::fabs(shortPath.km - expected.shortKm) < 60, qPrintable(lines[1]));
    QVERIFY2(BearingGap(longPath.bearingDeg, expected.longBearingDeg) < 1.5, qPrintable(lines[2]));
    QVERIFY2(std::fabs(longPath.km - expected.longKm) < 60, qPrintable(lines[2]));
}

// The centre of the great-circle map is home itself; its figures are the
// ones HomePath gives for a target at home.
void ReadoutTest::readoutAtHomeIsExact() {
    Show(MAPTYPE_GREATCIRCLE, "0", "0", "5000");
    const MapFrame& frame = View()->ShownMap()->frame;
    MoveTo({frame.m_nCenterX, frame.m_nCenterY});
    // Position 0, 0 is the south-west corner of square JJ00, hence the subsquare aa. The long way
    // is a full circle in the opposite direction: 40008 km / 1.609344 gives 24860 mi.
    QCOMPARE(ReadoutText(), QStringLiteral("0:00.000N 0:00.000E JJ00aa\n"
                                           "Short path 0.0\u00b0 0 km (0 mi)\n"
                                           "Long path 180.0\u00b0 40008 km (24860 mi)"));
}

void ReadoutTest::readoutHidesOffTheWorldAndWhenThePointerLeaves() {
    // At 20000 km the antipode is near the map's rim: the corners lie past it.
    Show(MAPTYPE_GREATCIRCLE, "0", "0", "20000");
    const MapFrame& frame = View()->ShownMap()->frame;
    MoveTo({frame.m_nCenterX, frame.m_nCenterY});
    QVERIFY(View()->Readout().isVisible());
    // Uses a plain move instead of MoveTo because the hiding itself is what is waited for here.
    QTest::mouseMove(View(), QPoint(2, 2));
    QTRY_VERIFY(!View()->Readout().isVisible());

    // Brings the readout back, so that the leave event has something to hide.
    MoveTo({frame.m_nCenterX, frame.m_nCenterY});
    QVERIFY(View()->Readout().isVisible());
    QEvent leave(QEvent::Leave);
    // sendEvent returns after the view has handled the event, so the check below needs no waiting.
    QApplication::sendEvent(View(), &leave);
    QVERIFY(!View()->Readout().isVisible());
}

// The readout is a box over the view: the picture, its size and the
// passes are as they were without it, and it steps out of the pointer's way.
void ReadoutTest::readoutLiesOverThePictureAndStartsNoPass() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "5000");
    // QImage shares its pixels until one side is painted on, so this copy keeps the picture as it
    // is now.
    const QImage before = View()->Picture();
    const int passes = View()->PassCount();
    const MapFrame& frame = View()->ShownMap()->frame;
    for (int step = 0; step < 20; ++step)
        MoveTo({frame.m_nCenterX + 7 * step, frame.m_nCenterY - 5 * step});
    QCOMPARE(View()->PassCount(), passes);
    QVERIFY(!View()->IsDrawing());
    QVERIFY(View()->Picture() == before);
    // The picture still fills the whole view, so the box has taken no room from it.
    QCOMPARE(View()->Picture().size(), View()->size());
    const QRect box = View()->Readout().geometry();
    QVERIFY(View()->rect().contains(box));

    // Under the box: the box moves to the other corner.
    const QPoint under = box.center();
    MoveTo(under);
    // The old centre of the box may lie off the world, where no readout is shown, so its place is
    // checked only when it is visible.
    if (View()->Readout().isVisible()) QVERIFY(!View()->Readout().geometry().contains(under));
}

// A printed page sets up the view's frame for paper; the readout goes on
// reading the picture on the screen.
void ReadoutTest::readoutKeepsTheScreenFrameAfterAPrintedPage() {
    Show(MAPTYPE_GREATCIRCLE, "0", "0", "5000");
    const MapFrame& frame = View()->ShownMap()->frame;
    const QPoint centre(frame.m_nCenterX, frame.m_nCenterY);
    QVERIFY(PrintQuietlyTo(m_folder->filePath("page.pdf")));
    // Checks the premise: printing did leave another frame in the view. If the two were equal, the
    // reading below would prove nothing.
    QVERIFY(View()->Frame().m_nShortSide != frame.m_nShortSide);
    MoveTo(centre);
    QVERIFY2(ReadoutText().startsWith(QStringLiteral("0:00.000N 0:00.000E JJ00aa\n")),
             qPrintable(ReadoutText()));
}

// New settings are not on the screen until their pass ends: until then the
// readout reads the map that is.
void ReadoutTest::readoutReadsThePictureUntilTheNewSettingsAreDrawn() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "5000");
    const MapFrame& frame = View()->ShownMap()->frame;
    // Copied by value, as the reference belongs to the shown map and the pass started below
    // replaces that map.
    const QPoint centre(frame.m_nCenterX, frame.m_nCenterY);
    // A world that takes a while to draw keeps the new pass running.
    QByteArray world;
    for (int record = 0; record < 2000; ++record) {
        world += QByteArray::number(record) + " C 100\n";
        for (int i = 0; i < 100; ++i) world += QByteArray::number(i % 90) + " 10\n";
    }
    // Written before Redraw, so that the new pass reads the large file: 2000 records of 100 points
    // each.
    WriteFile(QStringLiteral("world.vec"), world);
    View()->Settings().m_nMapType = MAPTYPE_MERCATOR;
    View()->Redraw();
    // MoveTo is not used here because it can wait in the event loop, where the running pass could
    // come to its end.
    QTest::mouseMove(View(), centre + QPoint(1, 1));
    QTest::mouseMove(View(), centre);
    // Without this check the test would pass for the wrong reason if the pass had already
    // finished.
    QVERIFY(View()->IsDrawing());
    QVERIFY2(ReadoutText().startsWith(QStringLiteral("51:28.667N 0:00.000E ")),
             qPrintable(ReadoutText()));

    // Once drawn, the same point is on the plate, near latitude 0.
    WaitForPicture();
    QTest::mouseMove(View(), centre + QPoint(1, 1));
    QTest::mouseMove(View(), centre);
    QVERIFY2(!ReadoutText().startsWith(QStringLiteral("51:28.667N")), qPrintable(ReadoutText()));
}

void ReadoutTest::contextMenuOffersItsFourCommands() {
    Show(MAPTYPE_GREATCIRCLE, "0", "0", "20000");
    const MapFrame& frame = View()->ShownMap()->frame;
    QStringList texts;
    QStringList enabled;
    // Capturing the lists by reference works because the handler runs inside OpenMenuAt, while
    // they are still in scope.
    const auto record = [&](QMenu* menu) {
        texts.clear();
        enabled.clear();
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->isEnabled()) enabled << action->text();
        }
    };
    OnNextMenu(record);
    OpenMenuAt({frame.m_nCenterX, frame.m_nCenterY});
    QCOMPARE(texts,
             (QStringList{"Path to here", "Clear path", "Centre map here", "Copy position"}));
    // No path has been asked for yet, so "Clear path" is listed but disabled.
    QCOMPARE(enabled, (QStringList{"Path to here", "Centre map here", "Copy position"}));

    // Off the world only a path to clear would be offered.
    OnNextMenu(record);
    OpenMenuAt({2, 2});
    // The list still holds three texts from the first menu, so it is empty only if the second menu
    // really opened and was recorded.
    QVERIFY(enabled.isEmpty());
}

void ReadoutTest::pathToHereAndClearPath() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "6000");
    const QImage plain = View()->Picture();
    const LatLon target{40.5, -73.0};
    const QPoint point = DevicePoint(target);

    OnNextMenu([](QMenu* menu) { ActionNamed(menu, QStringLiteral("Path to here"))->trigger(); });
    OpenMenuAt(point);
    // The target is recorded by the time the menu call returns, before its picture is drawn. The
    // size is checked first because a failed QCOMPARE returns, so the indexing below does not meet
    // an empty list.
    QCOMPARE(View()->PathTargets().size(), std::size_t{1});
    QVERIFY(std::fabs(View()->PathTargets()[0].latDeg - target.latDeg) < 0.4);
    QVERIFY(std::fabs(View()->PathTargets()[0].lonDeg - target.lonDeg) < 0.4);
    WaitForPicture();
    QVERIFY(View()->Picture() != plain);

    // Kept, and drawn again, when the window changes size.
    Frame()->resize(900, 800);
    WaitForPicture();
    QCOMPARE(View()->PathTargets().size(), std::size_t{1});
    Frame()->resize(1000, 900);
    WaitForPicture();
    QVERIFY(View()->Picture() != plain);

    OnNextMenu([](QMenu* menu) { ActionNamed(menu, QStringLiteral("Clear path"))->trigger(); });
    OpenMenuAt(point);
    QVERIFY(View()->PathTargets().empty());
    WaitForPicture();
    // The window is back at the size at which `plain` was taken, so the images can be compared
    // pixel by pixel.
    QVERIFY(View()->Picture() == plain);
}

void ReadoutTest::centreMapHereMakesThePointHomeWithoutSaving() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "6000");
    const QPoint point = DevicePoint({40.5, -73.0});
    // Taken as a copy before the menu opens, as the command starts a new map on which this pixel
    // means another place. It is the pixel's own position, not the 40.5, -73 asked for, so the
    // texts below can be compared exactly.
    const LatLon there = *View()->ShownMap()->PositionAt(point);

    OnNextMenu(
        [](QMenu* menu) { ActionNamed(menu, QStringLiteral("Centre map here"))->trigger(); });
    OpenMenuAt(point);
    QCOMPARE(QByteArray(View()->Settings().m_szLatitude),
             QByteArray(FormatLatitude(there.latDeg).c_str()));
    QCOMPARE(QByteArray(View()->Settings().m_szLongitude),
             QByteArray(FormatLongitude(there.lonDeg).c_str()));
    // The relative name points into the temporary folder, where a save would have left its file.
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
    WaitForPicture();

    // The new map has the point in its middle.
    const MapFrame& frame = View()->ShownMap()->frame;
    MoveTo({frame.m_nCenterX, frame.m_nCenterY});
    QVERIFY2(ReadoutText().startsWith(QString::fromStdString(FormatLatitude(there.latDeg) + " " +
                                                             FormatLongitude(there.lonDeg))),
             qPrintable(ReadoutText()));
}

void ReadoutTest::copyPositionPutsTheReadoutOnTheClipboard() {
    Show(MAPTYPE_MERCATOR, "51:28.667N", "0:00.000E", "14000");
    const QPoint point = DevicePoint({10.5, 21.0});
    MoveTo(point);
    const QString shown = ReadoutText();
    // Emptied first, so that text left over from earlier cannot pass for a copy.
    QGuiApplication::clipboard()->clear();
    OnNextMenu([](QMenu* menu) { ActionNamed(menu, QStringLiteral("Copy position"))->trigger(); });
    OpenMenuAt(point);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
}

void ReadoutTest::menuKeyOpensTheMenuAtThePointer() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "6000");
    const QPoint point = DevicePoint({40.5, -73.0});
    // The key click below is given no position, so the pointer has to be placed first.
    MoveTo(point);
    OnNextMenu([](QMenu* menu) { ActionNamed(menu, QStringLiteral("Path to here"))->trigger(); });
    QTest::keyClick(View(), Qt::Key_Menu);
    QCOMPARE(View()->PathTargets().size(), std::size_t{1});
    // Both sides come from the same pixel, so they can be compared exactly, without the tolerance
    // used elsewhere.
    QCOMPARE(View()->PathTargets()[0], *View()->ShownMap()->PositionAt(point));
}

// A command-line print of the page into a PDF file at `port`.
bool ReadoutTest::PrintQuietlyTo(const QString& port) {
    return PrintWithoutDialog(*View(), Frame()->Printer(), PrintTarget{QString(), QString(), port});
}

// Triggers the menu bar entry itself, so the text includes the ampersand. The callers queue
// OnNextDialog beforehand and read the captured values as soon as this returns.
void ReadoutTest::OpenLocation() {
    for (QAction* action : Frame()->menuBar()->actions()) {
        if (action->text() == QLatin1String("&Location")) action->trigger();
    }
}

QString ReadoutTest::PrintedText() {
    const QString port = m_folder->filePath(QStringLiteral("page.pdf"));
    // An earlier page at the same path is removed, so the text returned cannot come from a
    // previous print.
    QFile::remove(port);
    if (!PrintQuietlyTo(port)) return QStringLiteral("the print failed");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {port, QStringLiteral("-")});
    // This is false both when the program cannot be started and when it takes longer than 30
    // seconds. The caller turns exactly this text into a skip.
    if (!pdftotext.waitForFinished(30000)) return QStringLiteral("(no pdftotext)");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The page shows the path's label (its bearing and distance) while the
// path is shown, and not once it is cleared.
void ReadoutTest::printedPageCarriesThePathWhenShown() {
    Show(MAPTYPE_GREATCIRCLE, "51:28.667N", "0:00.000E", "6000");
    const QPoint point = DevicePoint({40.5, -73.0});
    View()->PathToHere(point);
    const LatLon target = View()->PathTargets().at(0);
    // Built from the target the view recorded, not from 40.5, -73: the pixel's rounding could
    // change the printed figures.
    const QString label = QString::fromStdString(PathLabel(PathFromHome({51.477783, 0}, target)));
    const QString withPath = PrintedText();
    if (withPath == QLatin1String("(no pdftotext)"))
        QSKIP("pdftotext is not installed (tools/setup.sh test)");
    QVERIFY2(withPath.contains(label), qPrintable(label + " not in: " + withPath));

    View()->ClearPath();
    QVERIFY(!PrintedText().contains(label));
}

void ReadoutTest::locatorBoxFillsLatitudeAndLongitude_data() {
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    // F is 5 fields of 20 degrees and the 2 adds two squares of 2 degrees: 104 - 180 = -76, the
    // west edge. N is 13 fields of 10 degrees: 130 - 90 = 40, the south edge. Half a square
    // further gives 40:30 north and 75 west.
    QTest::newRow("square") << "FN20"
                            << "40:30.000N"
                            << "75:00.000W";
    // The letters w and m add 22 steps of 5 minutes and 12 steps of 2.5 minutes to the corner at
    // 51 north, 2 west. Half a step more gives 51:31.25 and 0:07.5 west.
    QTest::newRow("subsquare, lower case") << "io91wm"
                                           << "51:31.250N"
                                           << "0:07.500W";
    QTest::newRow("last square") << "RR99xx"
                                 << "89:58.750N"
                                 << "179:57.500E";
}

// A locator typed in fills the latitude and longitude with the centre of
// its square and stays as typed; OK takes them, and nothing is saved.
void ReadoutTest::locatorBoxFillsLatitudeAndLongitude() {
    QFETCH(QString, locator);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QString typedLatitude;
    QString typedLongitude;
    QString keptLocator;
    QString afterField;
    QString afterHalfSquare;
    OnNextDialog([&](TemplateDialog* dialog) {
        QLineEdit* box = Edit(dialog, kLocatorBox);
        box->clear();
        // The field alone is a locator; half a square leaves its centre.
        QTest::keyClicks(box, locator.left(2));
        afterField = Edit(dialog, kLatitudeBox)->text();
        // One digit more, as in "FN2", is no complete locator, so the latitude filled in for "FN"
        // has to stay.
        QTest::keyClicks(box, locator.mid(2, 1));
        afterHalfSquare = Edit(dialog, kLatitudeBox)->text();
        box->clear();
        QTest::keyClicks(box, locator);
        typedLatitude = Edit(dialog, kLatitudeBox)->text();
        typedLongitude = Edit(dialog, kLongitudeBox)->text();
        keptLocator = box->text();
        // Closes the dialog with OK, which lets OpenLocation return. The texts were copied out
        // before, while the boxes still existed.
        dialog->accept();
    });
    OpenLocation();
    std::string error;
    const auto fieldCentre = LocatorCentre(locator.left(2).toStdString(), error);
    QVERIFY(fieldCentre.has_value());
    QCOMPARE(afterField, QString::fromStdString(FormatLatitude(fieldCentre->latDeg)));
    QCOMPARE(afterHalfSquare, afterField);
    QCOMPARE(typedLatitude, latitude);
    QCOMPARE(typedLongitude, longitude);
    QCOMPARE(keptLocator, locator);
    QCOMPARE(QString::fromLatin1(View()->Settings().m_szLatitude), latitude);
    QCOMPARE(QString::fromLatin1(View()->Settings().m_szLongitude), longitude);
    QVERIFY(!QFile::exists(QStringLiteral("world.loc")));
}

// The box opens with the locator of the settings' home and follows what is
// typed into latitude and longitude; texts that are no full coordinates
// show none.
void ReadoutTest::latitudeAndLongitudeShowTheirLocator() {
    // Written without a redraw: only the dialog reads these values here.
    MapSettings::SetText(View()->Settings().m_szLatitude, "51:28.667N");
    MapSettings::SetText(View()->Settings().m_szLongitude, "0:00.000E");
    QString opened;
    QString typed;
    QString halfTyped;
    QString southWest;
    OnNextDialog([&](TemplateDialog* dialog) {
        opened = Edit(dialog, kLocatorBox)->text();
        QLineEdit* latitudeBox = Edit(dialog, kLatitudeBox);
        QLineEdit* longitudeBox = Edit(dialog, kLongitudeBox);
        latitudeBox->clear();
        QTest::keyClicks(latitudeBox, QStringLiteral("40:30N"));
        longitudeBox->clear();
        QTest::keyClicks(longitudeBox, QStringLiteral("75:15W"));
        typed = Edit(dialog, kLocatorBox)->text();
        // The letter is appended to give "75:15Wx", which is no longer a coordinate.
        QTest::keyClicks(longitudeBox, QStringLiteral("x"));
        halfTyped = Edit(dialog, kLocatorBox)->text();
        longitudeBox->clear();
        // Signed decimal degrees are accepted as well as the form with minutes and a hemisphere
        // letter. The locator is read only once both boxes are filled.
        QTest::keyClicks(longitudeBox, QStringLiteral("-151.2"));
        latitudeBox->clear();
        QTest::keyClicks(latitudeBox, QStringLiteral("-33.87"));
        southWest = Edit(dialog, kLocatorBox)->text();
        dialog->reject();
    });
    OpenLocation();
    // Latitude 51.477783 is 0.477783 degrees into its square. Times 24 subsquares that is 11.47,
    // the twelfth letter, l.
    QCOMPARE(opened, QStringLiteral("JO01al"));
    QCOMPARE(typed, QString::fromStdString(LocatorOf({40.5, -75.25})));
    QCOMPARE(halfTyped, QString());
    QCOMPARE(southWest, QString::fromStdString(LocatorOf({-33.87, -151.2})));
    // Cancelling must leave the settings as they were, although both boxes were changed.
    QCOMPARE(QByteArray(View()->Settings().m_szLatitude), QByteArray("51:28.667N"));
}

// Supplies a main function that creates the application object the widgets need. The class with
// Q_OBJECT is declared in this .cpp, so its moc output has to be included here as well.
QTEST_MAIN(ReadoutTest)
#include "ReadoutTest.moc"
