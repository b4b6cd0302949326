// The grey line's shades as they look over Qt: laid down opaque on the
// white page, they must look as night's translucent blue laid over it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cstdlib>
#include <vector>

#include "QtImages.h"
#include "device/QtDeviceContext.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"
#include "geo/SunPosition.h"
#include "render/GreyLineOverlay.h"
#include "render/PassTools.h"

namespace {

// At this instant the Sun stands near 23.4 degrees south and close to the Greenwich meridian, so
// the far north and the far side of the world are dark.
constexpr std::int64_t kSolstice = 1797854400;  // 2026-12-21T12:00Z
constexpr int kSide = 500;

MapRequest SolsticeRequest(MapType type, double radiusKm) {
    MapRequest request;
    request.mapType = type;
    request.homeLatDeg = 51.5;
    request.homeLonDeg = -0.1;
    request.radiusKm = radiusKm;
    request.greyLine = true;
    request.sunUtcSeconds = kSolstice;
    return request;
}

// Both pictures are made with one frame from here, so a pixel of one can be held against the same
// pixel of the other.
MapFrame SquareFrame(const MapRequest& request) {
    MapFrame frame;
    frame.SetupMapFrame(request, false, kSide, kSide, kSide, kSide);
    frame.ReserveLabelMargin(10);
    return frame;
}

// The look the shades are meant to have: night's blue at 40, 74, 102 and
// 126 of 255 parts blended over the white page, one band less the next.
QImage TranslucentShades(const MapRequest& request, const MapFrame& frame) {
    QImage image = WhiteImage(kSide, kSide);
    QPainter painter(&image);
    QtDeviceContext dc(painter, ImageFacts(image));
    // The Sun's place comes from the request's own instant, and the bands are built over the same
    // list of elevations, so only the way of shading is left to differ.
    const LatLon sun = SubsolarPoint(static_cast<double>(request.sunUtcSeconds));
    std::vector<GreyLineBand> bands;
    for (const double elevation : kGreyLineElevationsDeg)
        bands.push_back(GreyLineBandOnMap(request, frame, sun, elevation));
    // The clip has to be in place before the fills, so that the page outside the map stays white.
    dc.SelectClip(MapClipShape(request), MapClipBox(request, frame));
    // On white, 40 parts leave red and green at 255 - 40 = 215 and blue at about 215 + 64 * 40 /
    // 255 = 225; 126 parts give about (129, 129, 161). There must be an entry here for each
    // elevation in kGreyLineElevationsDeg, as the loop indexes both alike.
    const std::array<int, 4> alphas = {40, 74, 102, 126};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        std::vector<win::POINT> points;
        std::vector<int> counts;
        // The next band's rings go into the same polygon and cut its area out, so no pixel is
        // blended twice and the alphas don't add up. The last band has no next one and is filled
        // whole.
        for (std::size_t band = i; band <= i + 1 && band < bands.size(); ++band) {
            for (const std::vector<win::POINT>& ring : bands[band].rings) {
                points.insert(points.end(), ring.begin(), ring.end());
                counts.push_back(static_cast<int>(ring.size()));
            }
        }
        const win::HGDIOBJ brush = dc.CreateAlphaBrush(win::RGB(0, 0, 64), alphas[i]);
        dc.SelectObject(brush);
        if (!counts.empty())
            dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
    }
    dc.SelectClip(ClipShape::None, CRect{});
    return image;
}

// Runs the real pass on a white page of the same size. The high colour count matters: on a
// two-colour device the pass lays down no shades.
QImage DrawnGreyLine(const MapRequest& request, const MapFrame& frame) {
    QImage image = WhiteImage(kSide, kSide);
    QPainter painter(&image);
    QtDeviceContext dc(painter, ImageFacts(image));
    PassTools tools;
    tools.colourCount = 1000;
    tools.labelUnit = 10;
    DrawGreyLine(dc, request, frame, tools);
    return image;
}

// The largest gap in red, green or blue, with alpha left out: (215, 215, 225) against (215, 214,
// 225) gives 1.
int ChannelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

struct ShadeCase {
    const char* name;
    MapType type;
    double radiusKm;
};

class GreyLineShades : public testing::TestWithParam<ShadeCase> {};

// Every pixel that is not an edge or the Sun's mark is within one step of
// the translucent look; the bands do cover much of the map.
TEST_P(GreyLineShades, LookAsNightBlendedOverWhite) {
    const ShadeCase& c = GetParam();
    const MapRequest request = SolsticeRequest(c.type, c.radiusKm);
    const MapFrame frame = SquareFrame(request);
    const QImage drawn = DrawnGreyLine(request, frame);
    const QImage expected = TranslucentShades(request, frame);
    const QRgb edge = qRgb(0, 0, 128);
    const QRgb sunMark = qRgb(255, 128, 0);
    int compared = 0;
    int shaded = 0;
    int worst = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            // The translucent picture has neither edges nor Sun's mark, so their pixels are
            // skipped. The mask drops the alpha byte, and the match is exact: an edge pixel
            // softened into its surroundings would be compared and count towards worst.
            if ((pixel & 0xffffff) == (edge & 0xffffff) ||
                (pixel & 0xffffff) == (sunMark & 0xffffff))
                continue;
            ++compared;
            // Shade is counted in the expected picture; if the pass drew none, worst would show
            // it.
            if (expected.pixel(x, y) != qRgb(255, 255, 255)) ++shaded;
            worst = std::max(worst, ChannelDifference(pixel, expected.pixel(x, y)));
        }
    }
    EXPECT_LE(worst, 1);
    // Of 250000 pixels more than 237500 must be compared and more than 25000 shaded, so the test
    // can't pass by skipping much of the map or on a blank one.
    EXPECT_GT(compared, kSide * kSide * 95 / 100);
    EXPECT_GT(shaded, kSide * kSide / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, GreyLineShades,
    testing::Values(ShadeCase{"great_circle", MapType::GreatCircle, 20000},
                    ShadeCase{"great_circle_8000km", MapType::GreatCircle, 8000},
                    ShadeCase{"plate", MapType::Plate, 20000}),
    [](const testing::TestParamInfo<ShadeCase>& param) { return std::string(param.param.name); });

}  // namespace
