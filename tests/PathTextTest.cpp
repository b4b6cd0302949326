#include <gtest/gtest.h>

#include "geo/MapFrame.h"
#include "settings/MapRequestFromSettings.h"
#include "settings/MapSettings.h"
#include "text/PathText.h"

namespace {

constexpr LatLon kJfk{40.6, -73.8};
constexpr LatLon kLhr{51.6, -0.5};

TEST(PathText, LabelGivesShortPathBearingAndDistance) {
    EXPECT_EQ(PathLabel(PathFromHome(kJfk, kLhr)), "51.2\u00b0 5552 km");
}

// A target the label puts at 0 km is home: a bearing over the last few
// hundred metres would only be noise ("145.5° 0 km").
TEST(PathText, LabelOfATargetAtHomeReadsAsHome) {
    struct Case {
        LatLon target;
        const char* label;
    };
    const Case cases[] = {
        {kJfk, "0.0\u00b0 0 km"},
        {{40.6027, -73.797}, "0.0\u00b0 0 km"},
        {{40.6036, -73.7958}, "41.6\u00b0 1 km"},
    };
    for (const Case& c : cases) {
        const HomePath path = PathFromHome(kJfk, c.target);
        EXPECT_EQ(PathLabel(path), c.label) << path.shortKm;
        EXPECT_EQ(ShownAtHome(path), path.shortKm < 0.5) << path.shortKm;
    }
}

TEST(PathText, ReadoutGivesPlaceLocatorAndBothPaths) {
    EXPECT_EQ(PositionReadout(kJfk, kLhr),
              "51:36.000N 0:30.000W IO91so\n"
              "Short path 51.2\u00b0 5552 km (3450 mi)\n"
              "Long path 231.2\u00b0 34433 km (21395 mi)");
}

TEST(PathText, ReadoutAtHomeSaysNorthAndNoDistance) {
    EXPECT_EQ(PositionReadout(kJfk, kJfk),
              "40:36.000N 73:48.000W FN30co\n"
              "Short path 0.0\u00b0 0 km (0 mi)\n"
              "Long path 180.0\u00b0 40008 km (24860 mi)");
}

TEST(PathText, TargetLineIsTabSeparated) {
    EXPECT_EQ(TargetLine(kLhr, PathFromHome(kJfk, kLhr)),
              "51.600000\t-0.500000\tIO91so\t51.2\t231.2\t5551.8\t34432.5");
}

// Magnetic bearings are the true ones less the declination at home (west
// declination adds), beside them in labels and the readout, after them on
// the command line.
TEST(PathText, MagneticBearingsStandBesideTheTrueOnes) {
    const HomePath path = PathFromHome(kJfk, kLhr);
    const PathTextStyle west{-12.5};
    EXPECT_EQ(PathLabel(path, west), "51.2\u00b0 (M 63.7\u00b0) 5552 km");
    EXPECT_EQ(PositionReadout(kJfk, kLhr, west),
              "51:36.000N 0:30.000W IO91so\n"
              "Short path 51.2\u00b0 (M 63.7\u00b0) 5552 km (3450 mi)\n"
              "Long path 231.2\u00b0 (M 243.7\u00b0) 34433 km (21395 mi)");
    EXPECT_EQ(TargetLine(kLhr, path, west),
              "51.600000\t-0.500000\tIO91so\t51.2\t231.2\t5551.8\t34432.5\t-12.50\t63.7\t243.7");
    // Across north both ways.
    EXPECT_EQ(PathLabel(path, PathTextStyle{60}), "51.2\u00b0 (M 351.2\u00b0) 5552 km");
    EXPECT_EQ(PathLabel(PathFromHome(kJfk, kJfk), PathTextStyle{0.04}),
              "0.0\u00b0 (M 0.0\u00b0) 0 km");
}

TEST(PathText, DeclinationSaysItsSide) {
    struct Case {
        double declinationDeg;
        const char* text;
    };
    for (const Case& c :
         {Case{1.234, "1.23\u00b0 E"}, Case{-4.556, "4.56\u00b0 W"}, Case{0.004, "0.00\u00b0"},
          Case{-0.004, "0.00\u00b0"}, Case{-23.0, "23.00\u00b0 W"}}) {
        EXPECT_EQ(DeclinationText(c.declinationDeg), std::string("Magnetic declination ") + c.text)
            << c.declinationDeg;
    }
}

// A chosen unit goes into every distance shown; the readout leads with it
// and gives km beside it, km keep miles beside them as they always did.
TEST(PathText, DistancesAreInTheChosenUnit) {
    struct Case {
        DistanceUnit unit;
        const char* label;
        const char* readout;
        const char* distances;  // --to's last two columns
    };
    const Case cases[] = {
        {DistanceUnit::Km, "51.2\u00b0 5552 km",
         "Short path 51.2\u00b0 5552 km (3450 mi)\nLong path 231.2\u00b0 34433 km (21395 mi)",
         "5551.8\t34432.5"},
        {DistanceUnit::Mile, "51.2\u00b0 3450 mi",
         "Short path 51.2\u00b0 3450 mi (5552 km)\nLong path 231.2\u00b0 21395 mi (34433 km)",
         "3449.7\t21395.4"},
        {DistanceUnit::NauticalMile, "51.2\u00b0 2998 nmi",
         "Short path 51.2\u00b0 2998 nmi (5552 km)\nLong path 231.2\u00b0 18592 nmi (34433 km)",
         "2997.7\t18592.1"},
    };
    const HomePath path = PathFromHome(kJfk, kLhr);
    for (const Case& c : cases) {
        const PathTextStyle style{std::nullopt, c.unit};
        EXPECT_EQ(PathLabel(path, style), c.label);
        EXPECT_EQ(PositionReadout(kJfk, kLhr, style),
                  std::string("51:36.000N 0:30.000W IO91so\n") + c.readout);
        EXPECT_EQ(TargetLine(kLhr, path, style),
                  std::string("51.600000\t-0.500000\tIO91so\t51.2\t231.2\t") + c.distances);
    }
    // Home reads as home in any unit.
    EXPECT_EQ(PathLabel(PathFromHome(kJfk, kJfk), {std::nullopt, DistanceUnit::NauticalMile}),
              "0.0\u00b0 0 nmi");
}

TEST(PathText, BearingThatRoundsToFullCircleReadsZero) {
    HomePath path;
    path.shortBearingDeg = 359.96;
    path.longBearingDeg = 179.96;
    EXPECT_EQ(TargetLine({0, 0}, path), "0.000000\t0.000000\tJJ00aa\t0.0\t180.0\t0.0\t0.0");
}

MapFrame WindowFrame(MapType mapType, const char* latitude, const char* longitude,
                     const char* radiusKm) {
    MapSettings settings;
    MapSettings::SetText(settings.m_szLatitude, latitude);
    MapSettings::SetText(settings.m_szLongitude, longitude);
    MapSettings::SetText(settings.m_szRadius, radiusKm);
    MapRequest request = MapRequestFromSettings(settings);
    request.mapType = mapType;
    MapFrame frame;
    frame.SetupMapFrame(request, false, 1920, 1080, 800, 600);
    frame.ReserveLabelMargin(7);
    return frame;
}

// An 800 x 600 window, label unit 7: the great-circle map's centre (300,
// 300) is home and its antipode 1116 units out at 5000 km; the whole-world
// plate's centre (400, 200) is (0, 0) and its right edge the date line.
TEST(PathText, ReadoutAtDevicePointsOfBothMaps) {
    const MapFrame circle = WindowFrame(MapType::GreatCircle, "40:36N", "73:48W", "5000");
    EXPECT_EQ(ReadoutAt(circle, MapType::GreatCircle, 300, 300), PositionReadout(kJfk, kJfk));
    EXPECT_EQ(ReadoutAt(circle, MapType::GreatCircle, 300 + 1117, 300), std::nullopt);

    const MapFrame plate = WindowFrame(MapType::Plate, "40:36N", "73:48W", "16200");
    EXPECT_EQ(ReadoutAt(plate, MapType::Plate, 400, 200),
              "0:00.000N 0:00.000E JJ00aa\n"
              "Short path 100.6\u00b0 8648 km (5374 mi)\n"
              "Long path 280.6\u00b0 31322 km (19463 mi)");
    EXPECT_EQ(ReadoutAt(plate, MapType::Plate, 801, 200), std::nullopt);
}

TEST(PathText, NoReadoutWhileHomeIsOffTheEarth) {
    const MapFrame frame = WindowFrame(MapType::GreatCircle, "95N", "0", "5000");
    EXPECT_EQ(ReadoutAt(frame, MapType::GreatCircle, 300, 300), std::nullopt);
}

}  // namespace
