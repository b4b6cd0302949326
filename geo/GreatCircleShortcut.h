#pragma once

struct MapFrame;

// The great-circle map's device points by a shorter road: the point's
// direction from home as a unit vector, three library calls where the
// course and distance of GreatCircle take eleven.
//
// The two roads round differently, so the shortcut answers only where that
// cannot matter: a device point truncates each offset from the centre, and
// the shortcut gives its point only when both offsets lie farther from every
// integer than kTolerance of their size. The roads differ by at most about
// 2e-12 of it, near home where the long road's distance loses digits, and by
// far less elsewhere. Within 64 km of home and of its antipode, for a home
// near a pole and for points off the globe it declines, as it does for an
// offset close to an integer; there the caller takes the long road. Its
// device points are therefore those of CourseFromHome and
// MapFrame::ProjectGreatCircle.
class GreatCircleShortcut {
public:
    explicit GreatCircleShortcut(const MapFrame& frame);

    // The device point of a point in signed degrees, or false where the
    // shortcut cannot vouch for it.
    bool Project(double pointLatDeg, double pointLonDeg, int& x, int& y) const;

    static constexpr double kTolerance = 1e-9;

private:
    double m_lambdaHome;
    double m_sinPhiHome;
    double m_cosPhiHome;
    double m_pixelsPerRadian;  // signed: a negative plot radius mirrors the map
    int m_centreX;
    int m_centreY;
    bool m_usable;
};
