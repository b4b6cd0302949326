#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cstdlib>
#include <vector>

#include "QtImages.h"
#include "device/QtDeviceContext.h"

using win::HGDIOBJ;
using win::kVariablePitchBit;
using win::RGB;
using win::TA_CENTER;
using win::TA_LEFT;
using win::TEXTMETRIC;

namespace {

TEST(QtDeviceContext, ArialIsAMetricCompatibleFaceOfTheRuledHeight) {
    QImage image = WhiteImage(200, 100);
    QPainter painter(&image);
    QtDeviceContext dc(painter, ImageFacts(image));
    const HGDIOBJ font = dc.CreatePointFont(-100, "Arial");
    dc.SelectObject(font);
    TEXTMETRIC metrics;
    ASSERT_EQ(dc.GetTextMetrics(metrics), 1);
    // 100 tenths of a point x 96 / 720 = 13 pixels of character height.
    EXPECT_GE(metrics.tmHeight, 13);
    EXPECT_LE(metrics.tmHeight, 17);
    EXPECT_GT(metrics.tmAveCharWidth, 3);
    EXPECT_TRUE(metrics.tmPitchAndFamily & kVariablePitchBit);
    QFont probe;
    probe.setFamily(QStringLiteral("Arial"));
    EXPECT_EQ(QFontInfo(probe).family(), QStringLiteral("Liberation Sans"));
}

TEST(QtDeviceContext, TextHangsFromItsTopPointAndCentresOnIt) {
    QImage image = WhiteImage(200, 100);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreatePointFont(-150, "Arial"));
        dc.SetTextAlign(TA_CENTER);
        dc.TextOut(100, 40, "HHH", 3);
    }
    const QRect ink = InkBox(image);
    EXPECT_GE(ink.top(), 40);
    EXPECT_LE(ink.top(), 46);
    EXPECT_NEAR(ink.center().x(), 100, 2);
}

// The extent is the box TextOut fills: a label placed by it covers all its
// ink, and a wider string measures wider in the same font.
TEST(QtDeviceContext, TextExtentHoldsTheInkOfTheDrawnText) {
    QImage image = WhiteImage(300, 100);
    CSize extent;
    CSize narrow;
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreatePointFont(-150, "Arial"));
        TEXTMETRIC metrics;
        ASSERT_EQ(dc.GetTextMetrics(metrics), 1);
        extent = dc.GetTextExtent("WJgq", 4);
        narrow = dc.GetTextExtent("iiii", 4);
        EXPECT_EQ(extent.cy, metrics.tmHeight);
        dc.SetTextAlign(TA_LEFT);
        dc.TextOut(50, 30, "WJgq", 4);
    }
    EXPECT_GT(extent.cx, narrow.cx);
    const QRect ink = InkBox(image);
    EXPECT_GE(ink.left(), 50 - 1);
    EXPECT_LE(ink.right(), 50 + extent.cx);
    EXPECT_GE(ink.top(), 30);
    EXPECT_LE(ink.bottom(), 30 + extent.cy);
}

TEST(QtDeviceContext, ZeroWidthPenIsOnePixelAndLinesFarOutsideAreClipped) {
    QImage image = WhiteImage(50, 50);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreatePen(0, RGB(0, 0, 0)));
        dc.MoveTo(5, 10);
        dc.LineTo(45, 10);
        dc.MoveTo(-2000000000, 30);
        dc.LineTo(2000000000, 30);
    }
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            if (IsDark(image.pixel(x, y)) && y != 10 && y != 30) ADD_FAILURE() << x << ',' << y;
        }
    }
    EXPECT_TRUE(IsDark(image.pixel(20, 10)));
    EXPECT_TRUE(IsDark(image.pixel(0, 30)));
    EXPECT_TRUE(IsDark(image.pixel(49, 30)));
}

// A two-pixel pen on an image is traced as three one-pixel lines: a band
// two pixels wide whichever way the line runs, the pixels of Qt's own
// stroke of the same lines but for a few at the corners.
TEST(QtDeviceContext, TwoPixelPenDrawsABandTwoPixelsWide) {
    const QPolygon path({QPoint(10, 20), QPoint(90, 20), QPoint(90, 80), QPoint(20, 30),
                         QPoint(70, 10), QPoint(15, 75)});
    QImage traced = WhiteImage(100, 100);
    {
        QPainter painter(&traced);
        QtDeviceContext dc(painter, ImageFacts(traced));
        dc.SelectObject(dc.CreatePen(2, RGB(0, 0, 0)));
        dc.MoveTo(path[0].x(), path[0].y());
        for (int i = 1; i < path.size(); ++i) dc.LineTo(path[i].x(), path[i].y());
    }
    for (int x = 12; x < 36; ++x) {  // the horizontal stretch, uncrossed: rows 19 and 20
        EXPECT_TRUE(IsDark(traced.pixel(x, 19)) && IsDark(traced.pixel(x, 20))) << x;
        EXPECT_FALSE(IsDark(traced.pixel(x, 18)) || IsDark(traced.pixel(x, 21))) << x;
    }
    for (int y = 30; y < 70; ++y) {  // the vertical stretch: columns 89 and 90
        EXPECT_TRUE(IsDark(traced.pixel(89, y)) && IsDark(traced.pixel(90, y))) << y;
        EXPECT_FALSE(IsDark(traced.pixel(88, y)) || IsDark(traced.pixel(91, y))) << y;
    }

    QImage stroked = WhiteImage(100, 100);
    {
        QPainter painter(&stroked);
        QPen pen(Qt::black, 2);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawPolyline(path);
    }
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            inked += IsDark(stroked.pixel(x, y));
            differing += IsDark(stroked.pixel(x, y)) != IsDark(traced.pixel(x, y));
        }
    }
    // On a whole map one pixel in sixty differs; on these short strokes with
    // their sharp corners, about one in nine.
    EXPECT_GT(inked, 500);
    EXPECT_LT(differing, inked / 8);
}

// Lines far outside the device are dropped by one clip test each, before
// Qt sees them: a million of them leave the image white.
TEST(QtDeviceContext, AMillionLinesFarOutsideDrawNothing) {
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreatePen(2, RGB(0, 0, 0)));
        dc.MoveTo(-1000000000, -1000000000);
        for (int i = 0; i < 1000000; ++i)
            dc.LineTo(i % 2 ? 1000000000 : -1000000000, -1000000000 + i);
    }
    EXPECT_FALSE(InkBox(image).isValid());
}

TEST(QtDeviceContext, SetPixelAndWholeEllipse) {
    QImage image = WhiteImage(60, 60);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SetPixel(3, 4, RGB(0, 0, 255));
        dc.SelectObject(dc.CreatePen(0, RGB(255, 0, 0)));
        dc.Arc(10, 10, 50, 50, 0, 0, 0, 0);
    }
    EXPECT_EQ(image.pixel(3, 4), qRgb(0, 0, 255));
    const QRect ink = InkBox(image);
    EXPECT_NEAR(ink.left(), 3, 0);
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));  // unfilled
    EXPECT_EQ(image.pixel(30, 10), qRgb(255, 0, 0));
}

// Pixels in the pen's colour wait from record to record until the pen
// changes or other drawing comes: what is drawn after them still covers
// them, and a long wait is drawn in batches, none of them lost.
TEST(QtDeviceContext, WaitingPixelsStayUnderWhatIsDrawnAfterThem) {
    QImage image = WhiteImage(200, 200);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        const HGDIOBJ blue = dc.CreatePen(0, RGB(0, 0, 255));
        const HGDIOBJ red = dc.CreatePen(0, RGB(255, 0, 0));
        dc.SelectObject(blue);
        dc.MoveTo(10, 10);
        dc.SetPixel(10, 10, RGB(0, 0, 255));
        dc.MoveTo(0, 20);  // a record of the same pen between
        dc.LineTo(30, 20);
        dc.SelectObject(red);  // a record of another pen over the pixel
        dc.MoveTo(10, 0);
        dc.LineTo(10, 30);
        dc.SetPixel(60, 60, RGB(255, 0, 0));
        dc.SetTextAlign(0);
        dc.TextOut(60, 55, " ", 1);        // a white box over the pixel
        for (int i = 0; i < 20000; ++i) {  // more than a batch, a record each
            dc.MoveTo(i % 100, 100 + i / 100);
            dc.SetPixel(i % 100, 100 + i / 200, RGB(255, 0, 0));
        }
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(60, 60), qRgb(255, 255, 255));
    int red = 0;
    for (int y = 100; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(red, 10000);
}

// An SVG picture of `draw`, the painter set up as a pass finds it.
template <typename Draw>
QByteArray SvgOf(Draw draw) {
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(60, 60));
    svg.setViewBox(QRect(0, 0, 60, 60));
    QPainter painter(&svg);
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return buffer.data();
}

// Drawn twice the size, where pixel squares and straight strokes fall on
// whole pixels: smoothing then blends only the edges of slanted lines.
QImage Rasterised(const QByteArray& svg) {
    QImage image = WhiteImage(120, 120);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, 120, 120));
    return image;
}

// Qt's SVG writer gave every pixel a square in a group of its own and
// every line of a record its own element: a map of a few megabytes. Lines
// and pixels of one pen now share a path each, and look as they did.
TEST(QtDeviceContext, SvgKeepsTheLinesAndPixelsOfOnePenInAPathEach) {
    const QPoint pixels[] = {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {20, 40}, {40, 20}, {41, 20}, {6, 5}};
    const QPolygon lines[] = {QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(50, 30)}),
                              QPolygon({QPoint(10, 50), QPoint(30, 35)}),
                              QPolygon({QPoint(12, 20), QPoint(30, 20), QPoint(30, 28)})};
    for (const int width : {0, 2}) {
        const QByteArray batched = SvgOf([&](QPainter& painter) {
            QtDeviceContext dc(painter, QtDeviceContext::Facts());
            dc.SelectObject(dc.CreatePen(width, RGB(0, 0, 255)));
            for (const QPolygon& line : lines) {
                dc.MoveTo(line[0].x(), line[0].y());
                for (qsizetype i = 1; i < line.size(); ++i) dc.LineTo(line[i].x(), line[i].y());
            }
            for (const QPoint pixel : pixels) dc.SetPixel(pixel.x(), pixel.y(), RGB(0, 0, 255));
        });
        const QByteArray oneByOne = SvgOf([&](QPainter& painter) {
            painter.setPen(QPen(Qt::blue, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            for (const QPolygon& line : lines) painter.drawPolyline(line);
            painter.setPen(QPen(Qt::blue, 0));
            for (const QPoint pixel : pixels) painter.drawPoint(pixel);
        });
        EXPECT_EQ(batched.count("<path"), 2) << width;
        EXPECT_EQ(batched.count("<rect"), 0) << width;
        EXPECT_EQ(batched.count("<polyline"), 0) << width;
        EXPECT_LT(batched.size() * 2, oneByOne.size()) << width;
        EXPECT_EQ(Rasterised(batched), Rasterised(oneByOne)) << width;
    }
}

// A batch is drawn when it reaches a bound, so that a large file's points
// are never all held at once; a polyline longer than the bound is drawn on
// its own. Lines run along the axes only: at twice the size they cover
// whole pixels, and overlaps look alike however they are grouped.
TEST(QtDeviceContext, SvgBatchesOverflowIntoFurtherPathsAndLookTheSame) {
    std::vector<QPolygon> lines;
    for (int i = 0; i < 2500; ++i) {  // staircases of nine points
        QPolygon stairs;
        for (int k = 0; k < 9; ++k)
            stairs << QPoint(i % 50 + 5 + (k + 1) / 2, i / 50 % 50 + 5 + k / 2);
        lines.push_back(stairs);
    }
    QPolygon zigzag;  // to and fro across the picture, a row down each time
    for (int k = 0; k < 20000; ++k) zigzag << QPoint((k + 1) / 2 % 2 != 0 ? 55 : 5, k / 2 % 50 + 5);
    lines.push_back(zigzag);
    QPolygon pixels;
    for (int i = 0; i < 17000; ++i) pixels << QPoint(i % 50 + 5, i * 7 % 50 + 5);

    const QByteArray batched = SvgOf([&](QPainter& painter) {
        QtDeviceContext dc(painter, QtDeviceContext::Facts());
        dc.SelectObject(dc.CreatePen(0, RGB(0, 0, 255)));
        for (const QPolygon& line : lines) {
            dc.MoveTo(line[0].x(), line[0].y());
            for (qsizetype i = 1; i < line.size(); ++i) dc.LineTo(line[i].x(), line[i].y());
        }
        for (const QPoint pixel : pixels) dc.SetPixel(pixel.x(), pixel.y(), RGB(0, 0, 255));
    });
    const QByteArray oneByOne = SvgOf([&](QPainter& painter) {
        painter.setPen(QPen(Qt::blue, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const QPolygon& line : lines) painter.drawPolyline(line);
        painter.setPen(QPen(Qt::blue, 0));
        painter.drawPoints(pixels);
    });
    EXPECT_GE(batched.count("<path"), 4);  // two batches of lines, two of pixels
    EXPECT_LE(batched.count("<path"), 8);
    EXPECT_EQ(batched.count("<polyline"), 1);  // the zigzag
    EXPECT_EQ(Rasterised(batched), Rasterised(oneByOne));
}

// A PDF of `draw`.
template <typename Draw>
QByteArray PdfOf(Draw draw) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        QPainter painter(&pdf);
        QtDeviceContext dc(painter, QtDeviceContext::Facts());
        draw(dc);
    }
    return buffer.data();
}

// A coastline at full resolution comes back to the same pixels again and
// again; a PDF drew every visit, 16 MB of drawing for the high-resolution
// map, where a pixel drawn once in its colour looks the same.
TEST(QtDeviceContext, PdfDrawsEachPixelOfABatchOnce) {
    const auto visit = [](int times) {
        return PdfOf([times](QtDeviceContext& dc) {
            dc.SelectObject(dc.CreatePen(0, RGB(0, 0, 255)));
            for (int round = 0; round < times; ++round)
                for (int i = 0; i < 300; ++i) dc.SetPixel(i % 30 + 5, i / 30 + 5, RGB(0, 0, 255));
        });
    };
    const QByteArray once = visit(1);
    const QByteArray often = visit(40);
    EXPECT_LT(std::abs(often.size() - once.size()), once.size() / 20)
        << once.size() << " " << often.size();
}

TEST(QtDeviceContext, ObjectsInUseCannotBeDeleted) {
    QImage image = WhiteImage(10, 10);
    QPainter painter(&image);
    QtDeviceContext dc(painter, ImageFacts(image));
    const HGDIOBJ pen = dc.CreatePen(0, RGB(0, 0, 0));
    const HGDIOBJ previous = dc.SelectObject(pen);
    EXPECT_FALSE(dc.DeleteObject(pen));
    EXPECT_EQ(dc.SelectObject(previous), pen);
    EXPECT_TRUE(dc.DeleteObject(pen));
}

}  // namespace
