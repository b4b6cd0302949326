// The map is drawn away from the window's thread: what a user sees of it
// is how often world.vec is read, and the picture.
#include <sys/resource.h>

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "WindowHarness.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
}  // namespace
// Under the address sanitizer a block larger than this finds no memory, as
// it would on a machine short of it; everything smaller is made as always.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=160";
}
namespace {

// The sanitizer's cap holds all the time.
class MemoryCap {
public:
    MemoryCap() {}
};
#else
constexpr long long kMostBlockBytes = 160LL * 1024 * 1024;

// While it lives, no block larger than kMostBlockBytes finds memory.
class MemoryCap {
public:
    MemoryCap() {
        ::getrlimit(RLIMIT_AS, &m_before);
        QFile statm(QStringLiteral("/proc/self/statm"));
        const bool read = statm.open(QIODevice::ReadOnly);
        const long long pages = read ? statm.readAll().split(' ').value(0).toLongLong() : 0;
        rlimit cap = m_before;
        cap.rlim_cur = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + kMostBlockBytes);
        ::setrlimit(RLIMIT_AS, &cap);
    }
    ~MemoryCap() { ::setrlimit(RLIMIT_AS, &m_before); }

private:
    rlimit m_before{};
};
#endif

// How much of a grab's ink is finer than 2 x 2 pixels: the share of its
// aligned 2 x 2 blocks holding ink whose pixels are not all one colour.
// Small for a picture drawn at half the pixels and scaled up.
double FineShare(const QImage& grab) {
    int inked = 0;
    int mixed = 0;
    for (int y = 0; y + 1 < grab.height(); y += 2) {
        for (int x = 0; x + 1 < grab.width(); x += 2) {
            const QRgb block[] = {grab.pixel(x, y), grab.pixel(x + 1, y), grab.pixel(x, y + 1),
                                  grab.pixel(x + 1, y + 1)};
            if (std::all_of(std::begin(block), std::end(block),
                            [](QRgb pixel) { return pixel == qRgb(255, 255, 255); })) {
                continue;
            }
            ++inked;
            mixed += std::any_of(std::begin(block), std::end(block),
                                 [&](QRgb pixel) { return pixel != block[0]; });
        }
    }
    return inked == 0 ? 0 : double(mixed) / inked;
}

// The short path's bearing and distance the readout gives at a few points
// of a 400 x 400 view, in the view's units (the menu bar's height may
// differ between scales); 0, 0 where it shows none.
QList<QPointF> ReadoutsAt(const QList<QPoint>& points) {
    MainWindow()->resize(MainWindow()->size() + QSize(400, 400) - MapView()->size());
    PassWatch().WaitUntilDrawn();
    static const QRegularExpression shortPath(
        QStringLiteral("Short path ([0-9.]+)\\S+ ([0-9]+) km"));
    QList<QPointF> readouts;
    for (const QPoint point : points) {
        QTest::mouseMove(MapView(), point + QPoint(1, 1));
        QTest::mouseMove(MapView(), point);
        QCoreApplication::processEvents();
        const auto* readout = MapView()->findChild<QLabel*>();
        const QRegularExpressionMatch match = readout != nullptr && readout->isVisible()
                                                  ? shortPath.match(readout->text())
                                                  : QRegularExpressionMatch();
        readouts << QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return readouts;
}

QRect InkBox(const QImage& picture) {
    QImage white(picture.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    return DifferenceBox(white, picture);
}

}  // namespace

class DrawingThreadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void resizesDuringAPassAddOnlyOneMore();
    void redrawWithoutMemorySaysSoAndWaitsForAResize();
    void hiDpiScreenGetsTheMapAtItsOwnPixels();

private:
    std::unique_ptr<WorkFolder> m_folder;
};

void DrawingThreadTest::init() {
    m_folder = std::make_unique<WorkFolder>();
    WriteWorld(kSmallWorld);
}

// A large world.vec makes each pass take a while: the resizes made during
// one pass are drawn by one more, at the last size.
void DrawingThreadTest::resizesDuringAPassAddOnlyOneMore() {
    WriteLargeWorld();
    RunWindowProgram([] {
        PassWatch passes;
        const int drawn = passes.WaitUntilDrawn();
        for (int i = 1; i <= 5; ++i) {
            MainWindow()->resize(400 + 20 * i, 450 + 10 * i);
            QCoreApplication::processEvents();
        }
        // The one running when the resizes began, and one for the last size.
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 2);
        const QImage last = Grab(MapView());
        ClickMenuBar(QStringLiteral("&Redraw"));
        QCOMPARE(passes.WaitUntilDrawn() - drawn, 3);
        QVERIFY(Grab(MapView()) == last);
    });
}

// Before, a redraw that could get no memory failed and was tried again on
// every paint, burning a core. The screen's units are half the window's
// here, so that the window itself (a quarter of its picture) finds memory.
void DrawingThreadTest::redrawWithoutMemorySaysSoAndWaitsForAResize() {
    qputenv("QT_SCALE_FACTOR", "0.5");
    RunWindowProgram([] {
        PassWatch passes;
        const int drawn = passes.WaitUntilDrawn();
        const MemoryCap cap;
        MainWindow()->resize(8000, 8000);  // a picture of 256 MB
        QCOMPARE(passes.WaitUntilDrawn(), drawn);
        QTest::qWait(200);
        const EventWatch paints({QEvent::Paint});
        QTest::qWait(500);
        QVERIFY(!paints.Received(MapView(), QEvent::Paint));
        for (int i = 0; i < 5; ++i) {
            MapView()->repaint();
            QCoreApplication::processEvents();
        }
        QCOMPARE(passes.WaitUntilDrawn(), drawn);
        // What it says, in a line of text, and no map.
        const QImage shown = Grab(MapView());
        const QRect ink = InkBox(shown);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.width() < shown.width() / 4 && ink.height() < shown.height() / 4,
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));

        MainWindow()->resize(1000, 900);
        QCOMPARE(passes.WaitUntilDrawn(), drawn + 1);
        const QImage map = Grab(MapView());
        QVERIFY(InkBox(map).width() > map.width() / 2);
    });
    qunsetenv("QT_SCALE_FACTOR");
}

// Before, a screen at twice the pixels showed a picture of the view's size
// scaled up: blurred text and blocky coasts. The readout reads the picture
// in the view's units: it gives the same bearings and distances at either
// scale, but for the pixel or two the sharper caption text may move the map.
void DrawingThreadTest::hiDpiScreenGetsTheMapAtItsOwnPixels() {
    const QList<QPoint> points{{200, 200}, {120, 90}, {310, 260}, {60, 330}};
    QList<QPointF> plain;
    RunWindowProgram([&] { plain = ReadoutsAt(points); });
    QList<QPointF> sharp;
    qputenv("QT_SCALE_FACTOR", "2");
    RunWindowProgram([&] {
        sharp = ReadoutsAt(points);
        const QImage shown = Grab(MapView());
        QCOMPARE(shown.size(), MapView()->size() * 2);
        QVERIFY2(FineShare(shown) > 0.5, qPrintable(QString::number(FineShare(shown))));
    });
    qunsetenv("QT_SCALE_FACTOR");
    QCOMPARE(sharp.size(), points.size());
    for (qsizetype i = 1; i < points.size(); ++i) {
        QVERIFY(plain[i].y() > 0);
        QVERIFY2(std::abs(sharp[i].x() - plain[i].x()) < 1 &&
                     std::abs(sharp[i].y() - plain[i].y()) < plain[i].y() * 0.02,
                 qPrintable(QStringLiteral("%1: %2 km at %3 against %4 km at %5")
                                .arg(i)
                                .arg(sharp[i].y())
                                .arg(sharp[i].x())
                                .arg(plain[i].y())
                                .arg(plain[i].x())));
    }
}

KARTOLA_WINDOW_TEST_MAIN(DrawingThreadTest)
#include "DrawingThreadTest.moc"
