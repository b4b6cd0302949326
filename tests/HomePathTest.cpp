#include <gtest/gtest.h>

#include <cmath>

#include "geo/GreatCircle.h"
#include "geo/HomePath.h"

namespace {

// GeographicLib's accuracy is some nanometres; these tolerances leave room
// for rounding in the last digits of the published figures only.
constexpr double kBearingToleranceDeg = 1e-9;
constexpr double kDistanceToleranceKm = 1e-9;

constexpr double kMeridianCircuitKm = 40007.862917251;  // four meridian quadrants
constexpr double kEquatorCircuitKm = 39940.652742245;   // 2 pi b, b = 6356.752314245

struct PathCase {
    const char* name;
    LatLon home, target;
    double shortBearingDeg;
    double shortKm;
    double circuitKm;  // 0: not checked
};

class HomePathTable : public testing::TestWithParam<PathCase> {};

TEST_P(HomePathTable, GivesBothPaths) {
    const PathCase& c = GetParam();
    const HomePath path = PathFromHome(c.home, c.target);
    EXPECT_NEAR(path.shortBearingDeg, c.shortBearingDeg, kBearingToleranceDeg);
    EXPECT_NEAR(path.shortKm, c.shortKm, kDistanceToleranceKm);
    if (c.circuitKm != 0) {
        EXPECT_NEAR(path.circuitKm, c.circuitKm, 1e-6);
    }
    EXPECT_NEAR(path.longBearingDeg, std::fmod(c.shortBearingDeg + 180, 360), kBearingToleranceDeg);
    EXPECT_DOUBLE_EQ(path.longKm, path.circuitKm - path.shortKm);
    EXPECT_GE(path.shortBearingDeg, 0.0);
    EXPECT_LT(path.shortBearingDeg, 360.0);
    EXPECT_GE(path.longBearingDeg, 0.0);
    EXPECT_LT(path.longBearingDeg, 360.0);
    EXPECT_DOUBLE_EQ(path.shortMiles(), path.shortKm / kKmPerStatuteMile);
    EXPECT_DOUBLE_EQ(path.longMiles(), path.longKm / kKmPerStatuteMile);
}

INSTANTIATE_TEST_SUITE_P(
    GeographicLibPublished, HomePathTable,
    testing::Values(
        // The first five rows of the test set in GeographicLib's geodtest
        // (lat1, lon1, azi1, lat2, lon2, s12 in metres), azimuths taken into
        // [0, 360).
        PathCase{"GeodTest1",
                 {35.60777, -139.44815},
                 {-11.17491, -69.95921},
                 111.098748429560326,
                 8935.2445604818305,
                 0},
        PathCase{"GeodTest2",
                 {55.52454, 106.05087},
                 {77.03196, 197.18234},
                 22.020059880982801,
                 4105.0861713924406,
                 0},
        PathCase{"GeodTest3",
                 {-21.97856, 142.59065},
                 {41.84138, 98.56635},
                 360 - 32.44456876433189,
                 8394.328894657671,
                 0},
        PathCase{"GeodTest4",
                 {-66.99028, 112.2363},
                 {-12.70631, 285.90344},
                 173.73491240878403,
                 11150.3442312080241,
                 0},
        PathCase{"GeodTest5",
                 {-17.42761, 173.34268},
                 {-15.84784, 5.93557},
                 360 - 159.033557661192928,
                 16076.6031631180673,
                 0},
        // The inverse example of GeographicLib's documentation: JFK to LHR,
        // 5551759.400319 m.
        PathCase{"JfkToLhr", {40.6, -73.8}, {51.6, -0.5}, 51.198882845580, 5551.759400319, 0}),
    [](const testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SingularPoints, HomePathTable,
    testing::Values(
        // Home itself: no way to go; north by definition, the long path a
        // whole meridian.
        PathCase{"TargetIsHome", {40, -75}, {40, -75}, 0, 0, kMeridianCircuitKm},
        PathCase{"TargetIsHomeOnEquator", {0, 0}, {0, 0}, 0, 0, kMeridianCircuitKm},
        // Antipodes: over the north pole, both ways half a meridian circuit.
        PathCase{
            "EquatorialAntipode", {0, 0}, {0, 180}, 0, kMeridianCircuitKm / 2, kMeridianCircuitKm},
        PathCase{"Antipode", {40, -75}, {-40, 105}, 0, kMeridianCircuitKm / 2, kMeridianCircuitKm},
        // Home on a pole: bearings from the meridian of home's longitude.
        PathCase{"HomeNorthPole", {90, 0}, {50, 45}, 135, 4461.118687629, kMeridianCircuitKm},
        PathCase{"HomeSouthPole", {-90, 0}, {-50, 45}, 45, 4461.118687629, kMeridianCircuitKm},
        PathCase{"DueNorthIsZero", {40, -75}, {50, -75}, 0, 1111.318011334, kMeridianCircuitKm},
        // Ten degrees along the equator: 6378.137 km x 10 degrees in radians;
        // the period of the equator is 360 degrees of arc, 2 pi b.
        PathCase{"EastAlongEquator", {0, 0}, {0, 10}, 90, 1113.194907932736, kEquatorCircuitKm},
        PathCase{"WestAlongEquator", {0, 0}, {0, -10}, 270, 1113.194907932736, kEquatorCircuitKm}),
    [](const testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

TEST(HomePath, AntipodeHasEqualPathsBothWays) {
    const HomePath path = PathFromHome({40, -75}, {-40, 105});
    EXPECT_NEAR(path.shortKm, path.longKm, kDistanceToleranceKm);
}

TEST(GeodesicFromHome, PointsRunFromHomeToTargetAndOnRound) {
    const GeodesicFromHome line({40.6, -73.8}, {51.6, -0.5});
    const HomePath& path = line.Path();
    const LatLon home = line.PointAtKm(0);
    EXPECT_NEAR(home.latDeg, 40.6, 1e-12);
    EXPECT_NEAR(home.lonDeg, -73.8, 1e-12);
    const LatLon target = line.PointAtKm(path.shortKm);
    EXPECT_NEAR(target.latDeg, 51.6, 1e-9);
    EXPECT_NEAR(target.lonDeg, -0.5, 1e-9);
    // The long path ends on the target's latitude; the geodesic does not
    // close, so its longitude is off by less than a degree.
    const LatLon longEnd = line.PointAtKm(-path.longKm);
    EXPECT_NEAR(longEnd.latDeg, 51.6, 1e-9);
    EXPECT_NEAR(longEnd.lonDeg, -0.5, 1.0);
    for (double km = -path.longKm; km <= path.shortKm; km += 1000) {
        const LatLon point = line.PointAtKm(km);
        EXPECT_LE(std::fabs(point.lonDeg), 180.0) << km;
    }
}

}  // namespace
