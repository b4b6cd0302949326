#pragma once

#include <QImage>
#include <QRect>

#include "device/QtDeviceContext.h"

// Images for the tests that draw through Qt: a white image, the device
// facts of a window of its size, and what was inked on it.

inline QtDeviceContext::Facts ImageFacts(const QImage& image) {
    QtDeviceContext::Facts facts;
    facts.horzRes = image.width();
    facts.vertRes = image.height();
    facts.client = CRect{0, 0, image.width(), image.height()};
    return facts;
}

inline QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// The bounding box of everything not white.
inline QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
