#include <gtest/gtest.h>

#include <QImage>

#include "QtImages.h"
#include "export/PixelBuffer.h"

namespace {

// The memory made on its own thread is a white picture of the size asked
// for, as Qt's own white image is, whatever the width.
TEST(PixelBuffer, IsAWhitePictureOfItsSize) {
    for (const QSize size : {QSize(1, 1), QSize(3, 7), QSize(1778, 1778)}) {
        PixelBuffer pixels(size);
        ASSERT_NE(pixels.Data(), nullptr);
        EXPECT_EQ(pixels.Size(), size);
        const QImage image(pixels.Data(), size.width(), size.height(), pixels.BytesPerLine(),
                           QImage::Format_RGB32);
        EXPECT_EQ(image, WhiteImage(size.width(), size.height())) << size.width();
    }
}

}  // namespace
