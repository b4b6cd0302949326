#include "geo/GreatCircleShortcut.h"

#include <cmath>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"

namespace {

// Within this arc of home or of its antipode the course is ill-conditioned
// and the two roads drift apart; 0.01 radians is about 64 km.
constexpr double kMinArc = 1e-2;
// Nearer a pole the home meridian, which defines the bearings, turns fast.
constexpr double kMaxHomeLatDeg = 89;
// Offsets beyond this are clamped by the frame; leave them to it.
constexpr double kMaxOffset = 1 << 29;

// True when every integer lies farther than `margin` from `offset`.
bool ClearOfIntegers(double offset, double margin) {
    if (!(std::fabs(offset) < kMaxOffset)) return false;
    return offset - std::floor(offset) > margin && std::ceil(offset) - offset > margin;
}

}  // namespace

GreatCircleShortcut::GreatCircleShortcut(const MapFrame& frame)
    : m_lambdaHome(Radians(frame.m_dHomeLon)),
      m_sinPhiHome(std::sin(Radians(frame.m_dHomeLat))),
      m_cosPhiHome(std::cos(Radians(frame.m_dHomeLat))),
      m_pixelsPerRadian(180 / kPi * kNauticalMilesPerDegree * kStatuteMilesPerNauticalMile /
                        frame.m_dRadiusMiles * frame.m_nPlotRadius),
      m_centreX(frame.m_nCenterX),
      m_centreY(frame.m_nCenterY + frame.m_nPrintOffset),
      m_usable(std::fabs(frame.m_dHomeLat) <= kMaxHomeLatDeg && std::isfinite(m_lambdaHome) &&
               std::isfinite(m_pixelsPerRadian) && frame.m_nPlotRadius != 0) {}

bool GreatCircleShortcut::Project(double pointLatDeg, double pointLonDeg, int& x, int& y) const {
    if (!m_usable || !(std::fabs(pointLatDeg) <= 90)) return false;
    const double delta = WestOfHome(m_lambdaHome, Radians(pointLonDeg));
    if (!(delta >= -kPi && delta < kPi)) return false;

    const double phi = Radians(pointLatDeg);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cosDelta = std::cos(delta);
    const double east = -cosPhi * std::sin(delta);
    const double north = m_cosPhiHome * sinPhi - m_sinPhiHome * cosPhi * cosDelta;
    const double up = m_sinPhiHome * sinPhi + m_cosPhiHome * cosPhi * cosDelta;
    const double across = std::sqrt(east * east + north * north);
    const double arc = std::atan2(across, up);
    if (!(arc > kMinArc && arc < kPi - kMinArc)) return false;

    const double perUnit = m_pixelsPerRadian * arc / across;
    const double offsetX = perUnit * east;
    const double offsetY = -perUnit * north;
    const double margin = kTolerance * (1 + std::fabs(offsetX) + std::fabs(offsetY));
    if (!ClearOfIntegers(offsetX, margin) || !ClearOfIntegers(offsetY, margin)) return false;
    x = static_cast<int>(offsetX) + m_centreX;
    y = static_cast<int>(offsetY) + m_centreY;
    return true;
}
