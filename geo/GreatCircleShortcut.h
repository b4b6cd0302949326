#pragma once

#include <cstddef>

struct MapFrame;

// What the batch form computes with: four points in the lanes of an AVX2
// register, eight in those of an AVX-512 one, or one point at a time.
enum class ShortcutLanes { Scalar, Avx2, Avx512 };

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
//
// The batch form takes the same steps and tests in vector lanes, with the
// sin, cos and atan2 of glibc's vector maths library (libmvec). Those are
// not libm's to the bit: glibc tests them to within 4 ulp, and its x86_64
// libm-test-ulps lists 2 ulp for sin and cos and 3 for atan2, in the AVX2
// and the AVX-512 forms alike (libm's: 1). Against long double on the
// arguments the shortcut gives them (four million each) they came within
// 3.5 ulp for sin and cos and 2.7 for atan2. Errors of a few ulp in the
// unit vector move an offset by at most about 1e-13 of its size, where the
// point is 64 km from home or its antipode, and by far less elsewhere: deep
// inside kTolerance. Over the high-resolution coast and random points the
// batch form's offsets lay within 1.6e-12 of the long road's, as the scalar
// form's do, the long road's own error near home being most of it.
class GreatCircleShortcut {
public:
    explicit GreatCircleShortcut(const MapFrame& frame);

    // The device point of a point in signed degrees, or false where the
    // shortcut cannot vouch for it.
    bool Project(double pointLatDeg, double pointLonDeg, int& x, int& y) const;

    // Project for `count` points at once, on the widest lanes this processor
    // runs: answered[i] tells whether xs[i], ys[i] hold point i's device
    // point; where it is false they hold nothing of use.
    void ProjectMany(const double* latitudesDeg, const double* longitudesDeg, std::size_t count,
                     int* xs, int* ys, bool* answered) const;
    // The same on the given lanes, which the processor must run (Runs).
    void ProjectMany(ShortcutLanes lanes, const double* latitudesDeg, const double* longitudesDeg,
                     std::size_t count, int* xs, int* ys, bool* answered) const;

    static bool Runs(ShortcutLanes lanes);
    static ShortcutLanes WidestLanes();

    static constexpr double kTolerance = 1e-9;

private:
    struct Lanes;  // the vector forms, compiled for their instruction sets

    double m_lambdaHome;
    double m_sinPhiHome;
    double m_cosPhiHome;
    double m_pixelsPerRadian;  // signed: a negative plot radius mirrors the map
    int m_centreX;
    int m_centreY;
    bool m_usable;
};
