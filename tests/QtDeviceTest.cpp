#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "QtImages.h"
#include "device/QtDeviceContext.h"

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
    const QPolygon path({QPoint(10, 20), QPoint(90, 20), QPoint(90, 80), QPoint(20, 30), QPoint(70, 10),
                         QPoint(15, 75)});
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
        for (int i = 0; i < 1000000; ++i) dc.LineTo(i % 2 ? 1000000000 : -1000000000, -1000000000 + i);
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
