#include "geo/GreatCircle.h"

#include <cmath>

namespace {

constexpr double kGuard = 1e-15;
constexpr double kGuardSubstitute = 1e15;

double Sign(double x) { return x < 0 ? -1.0 : 1.0; }

// Cotangent whose reciprocal is guarded near the zeros of the tangent.
double GuardedCot(double x) {
    const double t = std::tan(x);
    if (std::fabs(t) < kGuard) return Sign(t) * kGuardSubstitute;
    return 1 / t;
}

// The initial course by the usual two-argument formula, for the one case the
// right-triangle construction cannot resolve.
double TrueCourseDeg(double phiHome, double phiPoint, double deltaHomeMinusPoint) {
    const double east = -deltaHomeMinusPoint;
    const double y = std::sin(east) * std::cos(phiPoint);
    const double x = std::cos(phiHome) * std::sin(phiPoint) -
                     std::sin(phiHome) * std::cos(phiPoint) * std::cos(east);
    const double course = std::atan2(y, x) * 180 / kPi;
    return course < 0 ? course + 360 : course;
}

}  // namespace

double WestOfHome(double lambdaHome, double lambdaPoint) {
    double delta = lambdaHome - lambdaPoint;
    if (delta >= kPi) {
        delta -= kTwoPi;
    } else if (delta < -kPi) {
        delta += kTwoPi;
    }
    return delta;
}

void GreatCircle(double homeLatDeg, double homeLonDeg, double pointLatDeg, double pointLonDeg,
                 double& dBearing, double& dMiles) {
    CourseFromHome(homeLatDeg, homeLonDeg).To(pointLatDeg, pointLonDeg, dBearing, dMiles);
}

CourseFromHome::CourseFromHome(double homeLatDeg, double homeLonDeg)
    : m_phiHome(Radians(homeLatDeg)),
      m_lambdaHome(Radians(homeLonDeg)),
      m_sinPhiHome(std::sin(m_phiHome)),
      m_cosPhiHome(std::cos(m_phiHome)) {}

void CourseFromHome::To(double pointLatDeg, double pointLonDeg, double& dBearing,
                        double& dMiles) const {
    const double phiHome = m_phiHome;
    const double lambdaHome = m_lambdaHome;
    const double phiPoint = Radians(pointLatDeg);
    const double lambdaPoint = Radians(pointLonDeg);

    const double delta = WestOfHome(lambdaHome, lambdaPoint);

    // A: arc from the pole to the foot of the perpendicular from the point
    // onto the home meridian; v: cotangent of the course angle at home.
    const double cosDelta = std::cos(delta);
    const double footArc = std::atan(cosDelta * GuardedCot(phiPoint));
    const double numerator = std::cos(phiHome + footArc) * GuardedCot(delta);
    const double denominator = std::sin(footArc);
    const bool guarded = std::fabs(denominator) < kGuard;
    const double v =
        guarded ? Sign(denominator) * kGuardSubstitute * Sign(numerator) : numerator / denominator;
    double courseAngle = kHalfPi - std::atan(v);
    if (delta < 0) courseAngle += kPi;
    dBearing = 360 - courseAngle * 180 / kPi;

    // The guard above replaced a finite quotient. On a pole the construction's
    // 0 or 180 is right; anywhere else cos(delta) was only a rounding
    // remainder, the longitudes differing by 90 degrees to within rounding.
    if (guarded) {
        const bool onPole = std::fabs(std::cos(phiPoint)) < kGuard;
        if (!onPole || std::fabs(cosDelta) < kGuard)
            dBearing = TrueCourseDeg(phiHome, phiPoint, delta);
    }

    const double z =
        m_sinPhiHome * std::sin(phiPoint) + m_cosPhiHome * std::cos(phiPoint) * cosDelta;
    const double q = 1 - z * z;
    double centralAngle;
    if (q <= 0 || std::sqrt(q) < kGuard) {
        centralAngle = z > 0 ? 0 : kPi;  // home itself, or its antipode
    } else {
        centralAngle = kHalfPi - std::atan(z / std::sqrt(q));
    }
    dMiles = centralAngle * 180 / kPi * kNauticalMilesPerDegree * kStatuteMilesPerNauticalMile;
}
