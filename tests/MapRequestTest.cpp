/*
 * Checks how a settings record turns into the request and the caption that a map is drawn from.
 * The tests start from a default MapSettings, change some texts or integers, convert the record
 * and compare the result, so no file and no device is involved. Request numbers are parsed and
 * flags folded to true or false, while the caption takes the same texts unparsed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "geo/MapRequest.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"

namespace {

TEST(MapRequest, DefaultSettingsAskForTheGreatCircleMapOfGreenwich) {
    const MapRequest request = MapRequestFromSettings(MapSettings());
    // "51:28.667N" and "0:00.089W": degrees plus minutes / 60, west negative.
    EXPECT_EQ(request.homeLatDeg, 51.477783333333335);
    // EXPECT_EQ compares doubles exactly, so a change in the order of the parser's arithmetic can
    // fail here: 0.089 / 60 = 0.0014833, negated for W.
    EXPECT_EQ(request.homeLonDeg, -0.0014833333333333332);
    EXPECT_EQ(request.radiusKm, 16200);
    EXPECT_EQ(request.mapType, MapType::GreatCircle);
    EXPECT_TRUE(request.continents && request.lakes && request.borders && request.degrees &&
                request.thickLines && request.redLettering);
}

// The radius is the number the text begins with, unbounded: the frame, not
// the request, floors and caps it.
TEST(MapRequest, RadiusIsTakenAsTyped) {
    struct {
        const char* text;
        double radiusKm;
    } const cases[] = {{"50", 50},
                       {"16200.0", 16200},
                       {"-3", -3},
                       {"no number", 0},
                       {"1e999", std::numeric_limits<double>::infinity()},
                       {"2000km", 2000}};
    for (const auto& c : cases) {
        MapSettings settings;
        MapSettings::SetText(settings.m_szRadius, c.text);
        EXPECT_EQ(MapRequestFromSettings(settings).radiusKm, c.radiusKm) << c.text;
    }
    // NaN is unequal to itself, so it cannot be a row of the table above and needs isnan.
    MapSettings notANumber;
    MapSettings::SetText(notANumber.m_szRadius, "nan");
    EXPECT_TRUE(std::isnan(MapRequestFromSettings(notANumber).radiusKm));
}

TEST(MapRequest, OnlyMapTypeOneIsThePlate) {
    // Numbers outside the known types fall back to the great circle; they must not be cast into
    // MapType unchecked.
    for (const int type : {INT_MIN, -1, 0, 2, 7, INT_MAX}) {
        MapSettings settings;
        settings.m_nMapType = type;
        EXPECT_EQ(MapRequestFromSettings(settings).mapType, MapType::GreatCircle) << type;
    }
    MapSettings plate;
    plate.m_nMapType = MAPTYPE_MERCATOR;
    EXPECT_EQ(MapRequestFromSettings(plate).mapType, MapType::Plate);
}

TEST(MapRequest, AnyNonZeroFlagIsSet) {
    MapSettings settings;
    // The values are chosen against shortcuts: a test for "> 0" would lose -3, and narrowing to a
    // byte would lose INT_MIN, whose low bits are all zero.
    settings.m_bContinents = -3;
    settings.m_bLakes = 0;
    settings.m_bBorders = INT_MAX;
    settings.m_bDegrees = 0;
    settings.m_bThickLines = INT_MIN;
    settings.m_bRedLettering = 0;
    const MapRequest request = MapRequestFromSettings(settings);
    EXPECT_TRUE(request.continents);
    EXPECT_FALSE(request.lakes);
    EXPECT_TRUE(request.borders);
    EXPECT_FALSE(request.degrees);
    EXPECT_TRUE(request.thickLines);
    EXPECT_FALSE(request.redLettering);
}

// The caption shows what was typed, even where the numbers read otherwise.
TEST(MapRequest, CaptionIsTheTextsAsTyped) {
    MapSettings settings;
    // Leading, doubled and trailing blanks must survive, and the empty longitude must stay empty.
    MapSettings::SetText(settings.m_szLocation, " Munich  JN58td ");
    MapSettings::SetText(settings.m_szLatitude, "48:08.5N and more");
    MapSettings::SetText(settings.m_szLongitude, "");
    const Caption caption = CaptionFromSettings(settings);
    EXPECT_EQ(caption.location, " Munich  JN58td ");
    EXPECT_EQ(caption.latitude, "48:08.5N and more");
    EXPECT_EQ(caption.longitude, "");
}

}  // namespace
