// The device operations of the grey line over Qt: translucent brushes,
// even-odd polygon fills, clips and dotted pens, in the pixels drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QtImages.h"
#include "device/QtDeviceContext.h"

using win::HGDIOBJ;
using win::POINT;
using win::RGB;

namespace {

TEST(QtDeviceShade, EvenOddFillCutsAHoleAndBlendsWithWhatIsUnder) {
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreateAlphaBrush(RGB(0, 0, 0), 128));
        // A square with a square hole, and a third ring overlapping the
        // outer one's corner: inside two rings is not filled.
        const POINT points[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30},
                                {70, 70}, {30, 70}, {80, 80}, {99, 80}, {99, 99}, {80, 99}};
        const int counts[] = {4, 4, 4};
        dc.PolyPolygon(points, counts, 3);
    }
    const int half = qGray(image.pixel(20, 20));
    EXPECT_GT(half, 100);  // half of black over white
    EXPECT_LT(half, 160);
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));  // the hole
    EXPECT_EQ(image.pixel(85, 85), qRgb(255, 255, 255));  // inside two rings
    EXPECT_EQ(qGray(image.pixel(95, 95)), half);          // inside the third only
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(QtDeviceShade, EllipseClipKeepsDrawingInsideUntilLifted) {
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        const HGDIOBJ brush = dc.CreateAlphaBrush(RGB(0, 0, 0), 255);
        dc.SelectObject(brush);
        dc.SelectClip(ClipShape::Ellipse, CRect{0, 0, 100, 100});
        const POINT square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        const int count = 4;
        dc.PolyPolygon(square, &count, 1);
        dc.MoveTo(0, 2);
        dc.LineTo(100, 2);  // along the top, outside the disc but at its middle
        dc.SelectClip(ClipShape::None, CRect{});
        dc.MoveTo(0, 99);
        dc.LineTo(100, 99);
    }
    EXPECT_TRUE(IsDark(image.pixel(50, 50)));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));   // a corner outside the disc
    EXPECT_EQ(image.pixel(10, 2), qRgb(255, 255, 255));  // the line clipped there
    EXPECT_TRUE(IsDark(image.pixel(50, 2)));             // and kept inside
    EXPECT_TRUE(IsDark(image.pixel(3, 99)));             // no clip any more
}

TEST(QtDeviceShade, ClipOfThePassNarrowsThePaintersOwn) {
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 50, 100));  // a window's update region
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreateAlphaBrush(RGB(0, 0, 0), 255));
        dc.SelectClip(ClipShape::Rectangle, CRect{25, 0, 100, 100});
        dc.SelectClip(ClipShape::None, CRect{});
        const POINT square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        const int count = 4;
        dc.PolyPolygon(square, &count, 1);
    }
    EXPECT_TRUE(IsDark(image.pixel(10, 50)));
    EXPECT_EQ(image.pixel(75, 50), qRgb(255, 255, 255));
}

TEST(QtDeviceShade, DottedPenLeavesGaps) {
    QImage image = WhiteImage(100, 10);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        dc.SelectObject(dc.CreateDottedPen(0, RGB(0, 0, 0)));
        dc.MoveTo(0, 5);
        dc.LineTo(99, 5);
    }
    int inked = 0;
    for (int x = 0; x < 99; ++x) inked += IsDark(image.pixel(x, 5)) ? 1 : 0;
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, 70);
}

}  // namespace
