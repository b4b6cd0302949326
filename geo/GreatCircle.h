#pragma once

// Initial great-circle course and distance on a sphere, one degree of arc
// being 60 nautical miles of 1.1508 statute miles (69.048 statute miles).
//
// Inputs in signed degrees, north and east positive: home, then the point.
// `dBearing` is the initial course from home to the point in degrees
// clockwise from true north, 0 to 360 inclusive: a point due north on the
// home meridian gives 360, points west of home 180 to 360, points east 0 to
// 180. `dMiles` is the distance in statute miles, 0 for home itself and
// 12428.64 for its antipode, where the bearing has no meaning.
//
// The course is built from two right spherical triangles with one-argument
// tangents and every vanishing divisor guarded (1e-15, replaced by a signed
// 1e15). Where the longitudes differ by 90 degrees to within rounding (say
// (40, -75) to (40, 15)) that construction collapses to 0 or 180; there the
// true initial course (57.27 for that pair) is given instead.
//
// Finite inputs always give finite results.
void GreatCircle(double homeLatDeg, double homeLonDeg, double pointLatDeg, double pointLonDeg,
                 double& dBearing, double& dMiles);

// GreatCircle from one home to many points: the home's own terms are worked
// out once, with the very operations GreatCircle uses, so every result is
// GreatCircle's to the bit.
class CourseFromHome {
public:
    CourseFromHome(double homeLatDeg, double homeLonDeg);
    void To(double pointLatDeg, double pointLonDeg, double& dBearing, double& dMiles) const;

private:
    double m_phiHome;
    double m_lambdaHome;
    double m_sinPhiHome;
    double m_cosPhiHome;
};

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr double kNauticalMilesPerDegree = 60;
constexpr double kStatuteMilesPerNauticalMile = 1.1508;
constexpr double kStatuteMilesPerDegree = 69.048;
constexpr double kKmPerStatuteMile = 1.609344;

constexpr double Radians(double degrees) { return degrees * kPi / 180; }

// Longitude difference in radians, positive when the point lies west of
// home; one wrap brings longitudes within +/-180 degrees into [-pi, pi).
double WestOfHome(double lambdaHome, double lambdaPoint);
