/*
 * Runs DrawMap from a MapSettings object onto two Qt paint devices. The first is a white 800 by
 * 800 image whose pixels are then counted; the second is a 300 dpi PDF page, where the return code
 * and the print offset left in the frame are checked. In both, the settings become a request and a
 * caption, and the device context carries facts about its target.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include "QtImages.h"
#include "device/QtDeviceContext.h"
#include "geo/MapFrame.h"
#include "render/MapPass.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

// The shipped world data drawn into an image is a real map: coastlines make
// thousands of dark pixels, spread over the map's square.
TEST(ShippedWorldData, DrawsARealMap) {
    QImage image = WhiteImage(800, 800);
    int result;
    {
        // The painter has to finish before the pixels are read, so it lives in an inner block
        // while result is declared outside it.
        QPainter painter(&image);
        QtDeviceContext dc(painter, ImageFacts(image));
        MapSettings settings;
        settings.m_bDegrees = 0;
        MapFrame frame;
        result = DrawMap(dc, MapRequestFromSettings(settings), CaptionFromSettings(settings), frame,
                         KARTOLA_WORLD_VEC);
    }
    ASSERT_EQ(result, 0);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) dark += IsDark(image.pixel(x, y));
    }
    EXPECT_GT(dark, 20000);
    EXPECT_LT(dark, 800 * 800 / 3);
    const QRect ink = InkBox(image);
    EXPECT_GT(ink.width(), 600);
    EXPECT_GT(ink.height(), 600);
}

TEST(ShippedWorldData, PrintsOnAPdfPage) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QPdfWriter pdf(&file);
    pdf.setResolution(300);
    QPainter painter(&pdf);
    QtDeviceContext::Facts facts;
    facts.printing = true;
    facts.horzRes = pdf.width();
    facts.vertRes = pdf.height();
    QtDeviceContext dc(painter, facts);
    MapSettings settings;
    MapFrame frame;
    EXPECT_EQ(DrawMap(dc, MapRequestFromSettings(settings), CaptionFromSettings(settings), frame,
                      KARTOLA_WORLD_VEC),
              0);
    // The cast drops the fraction: a page height of 3408 gives 136.32, so 136 is expected.
    EXPECT_EQ(frame.m_nPrintOffset, static_cast<int>(pdf.height() * 0.04));
}

}  // namespace
