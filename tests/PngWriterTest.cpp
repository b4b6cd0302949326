#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>
#include <vector>

#include "QtImages.h"
#include "export/PngWriter.h"

namespace {

// The PNG writer's files read back to the very pixels written, with a
// palette and in true colour, whatever the number of rows.
TEST(PngWriter, WritesWhatItIsGiven) {
    QImage few = WhiteImage(37, 23);
    few.setPixel(3, 4, qRgb(255, 0, 0));
    few.setPixel(36, 22, qRgb(0, 0, 255));
    QImage many(300, 2, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x) {
        many.setPixel(x, 0, qRgb(x % 256, x / 256, 7));
        many.setPixel(x, 1, qRgb(1, 2, x % 256));
    }
    QImage twoColours = WhiteImage(13, 3);
    twoColours.setPixel(0, 0, qRgb(0, 0, 0));
    twoColours.setPixel(12, 2, qRgb(0, 0, 0));
    twoColours.setPixel(8, 1, qRgb(0, 0, 0));
    QImage oneRow(5, 1, QImage::Format_RGB32);  // all of it in the lower half
    for (int x = 0; x < 5; ++x) oneRow.setPixel(x, 0, qRgb(x, 255 - x, 9));
    // Incompressible: each half's output outgrows zlib's staging buffer and
    // the writer's IDAT chunks.
    QImage noise(600, 600, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xff000000u);
    }
    for (const QImage& image : {few, many, twoColours, oneRow, noise}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WritePng(image, buffer));
        QImage read;
        ASSERT_TRUE(read.loadFromData(buffer.data(), "PNG"));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    }
}

// True colour is packed four pixels at a time: every width's last pixels
// (none to three past a multiple of four) keep their red, green and blue.
TEST(PngWriter, TrueColourOfEveryWidth) {
    for (const int width : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        QImage image(width, 300, QImage::Format_RGB32);  // a colour per row: no palette
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(y % 256, 17 * x, 200 - y / 256 - x));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WritePng(image, buffer));
        QImage read;
        ASSERT_TRUE(read.loadFromData(buffer.data(), "PNG")) << width;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image) << width;
    }
}

}  // namespace
