/*
 * Maps points on the globe to device pixels around a fixed home, where distance from the centre is
 * proportional to arc and direction is the bearing. The constructor reduces a MapFrame to a few
 * constants; Project then handles one point, and ProjectMany sends arrays through the widest
 * vector code that build and processor allow. Each route follows the same steps and may decline a
 * point, which means the pixel is not settled here, not that the point is off the map. Points are
 * declined near home, near its antipode, and where an offset lies so close to an integer that
 * rounding could change the pixel.
 */
#include "geo/GreatCircleShortcut.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "geo/GreatCircle.h"
#include "geo/MapFrame.h"

#if defined(__x86_64__)
// glibc's vector maths library, libmvec: sin, cos and atan2 over four and
// eight doubles, by their x86_64 vector ABI names (glibc's headers declare
// them only for -ffast-math). The target attribute gives them that ABI.
extern "C" {
[[gnu::target("avx2")]] __m256d _ZGVdN4v_sin(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4v_cos(__m256d);
[[gnu::target("avx2")]] __m256d _ZGVdN4vv_atan2(__m256d, __m256d);
[[gnu::target("avx512f")]] __m512d _ZGVeN8v_sin(__m512d);
[[gnu::target("avx512f")]] __m512d _ZGVeN8v_cos(__m512d);
[[gnu::target("avx512f")]] __m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}

// Clang passes vector arguments in registers, as libmvec takes them, only
// when the whole translation unit is compiled for that instruction set: a
// function's target attribute does not change its calling convention, as it
// does for GCC. Otherwise the arguments go on the stack, libmvec reads its
// registers, and the lanes give other device points than Project (found by
// fuzzing the record stream). Such a build maps one point at a time.
#if defined(__clang__) && !defined(__AVX2__)
constexpr bool kAvx2CallsReachLibmvec = false;
#else
constexpr bool kAvx2CallsReachLibmvec = true;
#endif
#if defined(__clang__) && !defined(__AVX512F__)
constexpr bool kAvx512CallsReachLibmvec = false;
#else
constexpr bool kAvx512CallsReachLibmvec = true;
#endif
#endif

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
    // Written as a negated less-than so that NaN is refused as well as a large offset; a plain
    // greater-or-equal test would let NaN through.
    if (!(std::fabs(offset) < kMaxOffset)) return false;
    // For 12.4 the distances are 0.4 down and 0.6 up, and both must exceed the margin. An exact
    // integer has distance 0 both ways, so it is refused.
    return offset - std::floor(offset) > margin && std::ceil(offset) - offset > margin;
}

#if defined(__x86_64__)
// Radians, WestOfHome and ClearOfIntegers lane by lane, with the same
// operations in the same order. Neither target enables FMA, so no product
// and sum can be fused, whatever the compiler's options.
[[gnu::target("avx2")]] __m256d Radians4(__m256d degrees) {
    // Multiplies before dividing, as Radians does; folding pi / 180 into one factor would round
    // differently.
    return _mm256_div_pd(_mm256_mul_pd(degrees, _mm256_set1_pd(kPi)), _mm256_set1_pd(180));
}

// The constant -0.0 has only its sign bit set, so and-not clears the sign and leaves the other
// bits alone.
[[gnu::target("avx2")]] __m256d Abs4(__m256d value) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), value);
}

[[gnu::target("avx2")]] __m256d Negate4(__m256d value) {
    return _mm256_mul_pd(_mm256_set1_pd(-1), value);
}

// Both tests look at the unwrapped difference, so a lane is shifted at most once. Home at 170 and
// a point at -170 degrees differ by 340, which becomes -20: the point lies 20 degrees east. NaN
// fails both ordered comparisons and passes through, to be declined by the caller's range test.
[[gnu::target("avx2")]] __m256d WestOfHome4(__m256d lambdaHome, __m256d lambdaPoint) {
    const __m256d delta = _mm256_sub_pd(lambdaHome, lambdaPoint);
    const __m256d twoPi = _mm256_set1_pd(kTwoPi);
    const __m256d high = _mm256_cmp_pd(delta, _mm256_set1_pd(kPi), _CMP_GE_OQ);
    const __m256d low = _mm256_cmp_pd(delta, _mm256_set1_pd(-kPi), _CMP_LT_OQ);
    const __m256d lowered = _mm256_blendv_pd(delta, _mm256_sub_pd(delta, twoPi), high);
    return _mm256_blendv_pd(lowered, _mm256_add_pd(delta, twoPi), low);
}

// Returns a lane of all ones where the offset is clear and all zeros elsewhere. The comparisons
// are ordered, so a NaN offset or margin counts as not clear.
[[gnu::target("avx2")]] __m256d ClearOfIntegers4(__m256d offset, __m256d margin) {
    const __m256d small = _mm256_cmp_pd(Abs4(offset), _mm256_set1_pd(kMaxOffset), _CMP_LT_OQ);
    const __m256d aboveFloor =
        _mm256_cmp_pd(_mm256_sub_pd(offset, _mm256_floor_pd(offset)), margin, _CMP_GT_OQ);
    const __m256d belowCeil =
        _mm256_cmp_pd(_mm256_sub_pd(_mm256_ceil_pd(offset), offset), margin, _CMP_GT_OQ);
    return _mm256_and_pd(small, _mm256_and_pd(aboveFloor, belowCeil));
}

// GCC 12 warns that _mm512_sqrt_pd and _mm512_cvttpd_epi32 read an
// uninitialised value of its own headers; their masked forms with every lane
// set are the same instructions and do not.
[[gnu::target("avx512f")]] __m512d Sqrt8(__m512d value) {
    return _mm512_mask_sqrt_pd(value, 0xFF, value);
}

[[gnu::target("avx512f")]] __m256i Truncate8(__m512d value) {
    return _mm512_mask_cvttpd_epi32(_mm256_setzero_si256(), 0xFF, value);
}

[[gnu::target("avx512f")]] __m512d Radians8(__m512d degrees) {
    return _mm512_div_pd(_mm512_mul_pd(degrees, _mm512_set1_pd(kPi)), _mm512_set1_pd(180));
}

[[gnu::target("avx512f")]] __m512d Negate8(__m512d value) {
    return _mm512_mul_pd(_mm512_set1_pd(-1), value);
}

// The masked subtract and add copy their first argument where the mask bit is 0, which does the
// work of the blends in WestOfHome4.
[[gnu::target("avx512f")]] __m512d WestOfHome8(__m512d lambdaHome, __m512d lambdaPoint) {
    const __m512d delta = _mm512_sub_pd(lambdaHome, lambdaPoint);
    const __m512d twoPi = _mm512_set1_pd(kTwoPi);
    const __mmask8 high = _mm512_cmp_pd_mask(delta, _mm512_set1_pd(kPi), _CMP_GE_OQ);
    const __mmask8 low = _mm512_cmp_pd_mask(delta, _mm512_set1_pd(-kPi), _CMP_LT_OQ);
    const __m512d lowered = _mm512_mask_sub_pd(delta, high, delta, twoPi);
    return _mm512_mask_add_pd(lowered, low, delta, twoPi);
}

// Unlike the four-lane form, the answer is a bit mask, with bit 0 for the first point of the
// block.
[[gnu::target("avx512f")]] __mmask8 ClearOfIntegers8(__m512d offset, __m512d margin) {
    const __mmask8 small =
        _mm512_cmp_pd_mask(_mm512_abs_pd(offset), _mm512_set1_pd(kMaxOffset), _CMP_LT_OQ);
    const __mmask8 aboveFloor =
        _mm512_cmp_pd_mask(_mm512_sub_pd(offset, _mm512_floor_pd(offset)), margin, _CMP_GT_OQ);
    const __mmask8 belowCeil =
        _mm512_cmp_pd_mask(_mm512_sub_pd(_mm512_ceil_pd(offset), offset), margin, _CMP_GT_OQ);
    return small & aboveFloor & belowCeil;
}
#endif

// Runs `block` over whole blocks of kWidth points, then over the last few
// padded to a block of their own, whose padding's answers are dropped.
template <std::size_t kWidth, class Block>
void InBlocks(const double* latDeg, const double* lonDeg, std::size_t count, int* xs, int* ys,
              bool* answered, Block block) {
    // With 11 points and a width of 8, the loop runs one block from index 0, and the remaining 3
    // go through the local arrays below.
    std::size_t start = 0;
    for (; start + kWidth <= count; start += kWidth)
        block(latDeg + start, lonDeg + start, xs + start, ys + start, answered + start);
    const std::size_t rest = count - start;
    if (rest == 0) return;
    // A block reads and writes its full width whatever the count, so running it on the caller's
    // tail would pass the ends of the arrays. The unused places hold latitude 0 and longitude 0,
    // an ordinary point whose result is not copied back.
    double lastLat[kWidth] = {};
    double lastLon[kWidth] = {};
    int lastX[kWidth];
    int lastY[kWidth];
    bool lastAnswered[kWidth];
    std::copy_n(latDeg + start, rest, lastLat);
    std::copy_n(lonDeg + start, rest, lastLon);
    block(lastLat, lastLon, lastX, lastY, lastAnswered);
    std::copy_n(lastX, rest, xs + start);
    std::copy_n(lastY, rest, ys + start);
    std::copy_n(lastAnswered, rest, answered + start);
}

}  // namespace

#if defined(__x86_64__)
// Project's steps for a block of points, lane by lane; a lane that fails one
// of its tests is declined as Project declines its point.
struct GreatCircleShortcut::Lanes {
    // Handles exactly four points. There is no early return as in Project: every lane runs to the
    // end, the tests gather in masks, and only `answered` tells which results count. Any change to
    // the arithmetic or the tests here must also be made in Project and Avx512, or the answer
    // would depend on the processor.
    [[gnu::target("avx2")]] static void Avx2(const GreatCircleShortcut& home, const double* latDeg,
                                             const double* lonDeg, int* xs, int* ys,
                                             bool* answered) {
        // The loads and stores are the unaligned kind, so the caller's arrays need no special
        // alignment.
        const __m256d lat = _mm256_loadu_pd(latDeg);
        const __m256d delta =
            WestOfHome4(_mm256_set1_pd(home.m_lambdaHome), Radians4(_mm256_loadu_pd(lonDeg)));
        // The longitude is wrapped only once, so one far out of range still falls outside [-pi,
        // pi). From home at 0, a point at 600 degrees gives -600, then -240, and is declined.
        const __m256d onGlobe =
            _mm256_and_pd(_mm256_cmp_pd(Abs4(lat), _mm256_set1_pd(90), _CMP_LE_OQ),
                          _mm256_and_pd(_mm256_cmp_pd(delta, _mm256_set1_pd(-kPi), _CMP_GE_OQ),
                                        _mm256_cmp_pd(delta, _mm256_set1_pd(kPi), _CMP_LT_OQ)));

        const __m256d phi = Radians4(lat);
        // The vector functions need not match std::sin and std::cos in the last bits. The margin
        // around integers is there so that such small differences do not move a pixel.
        const __m256d sinPhi = _ZGVdN4v_sin(phi);
        const __m256d cosPhi = _ZGVdN4v_cos(phi);
        const __m256d cosDelta = _ZGVdN4v_cos(delta);
        const __m256d sinPhiHome = _mm256_set1_pd(home.m_sinPhiHome);
        const __m256d cosPhiHome = _mm256_set1_pd(home.m_cosPhiHome);
        const __m256d east = _mm256_mul_pd(Negate4(cosPhi), _ZGVdN4v_sin(delta));
        const __m256d north =
            _mm256_sub_pd(_mm256_mul_pd(cosPhiHome, sinPhi),
                          _mm256_mul_pd(_mm256_mul_pd(sinPhiHome, cosPhi), cosDelta));
        const __m256d up =
            _mm256_add_pd(_mm256_mul_pd(sinPhiHome, sinPhi),
                          _mm256_mul_pd(_mm256_mul_pd(cosPhiHome, cosPhi), cosDelta));
        const __m256d across =
            _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(east, east), _mm256_mul_pd(north, north)));
        const __m256d arc = _ZGVdN4vv_atan2(across, up);
        const __m256d clearOfPoles =
            _mm256_and_pd(_mm256_cmp_pd(arc, _mm256_set1_pd(kMinArc), _CMP_GT_OQ),
                          _mm256_cmp_pd(arc, _mm256_set1_pd(kPi - kMinArc), _CMP_LT_OQ));

        // Where `across` is 0 this division gives NaN or infinity, but the arc test has already
        // cleared that lane, so the result is not used.
        const __m256d perUnit =
            _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(home.m_pixelsPerRadian), arc), across);
        const __m256d offsetX = _mm256_mul_pd(perUnit, east);
        const __m256d offsetY = _mm256_mul_pd(Negate4(perUnit), north);
        const __m256d margin = _mm256_mul_pd(
            _mm256_set1_pd(kTolerance),
            _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(1), Abs4(offsetX)), Abs4(offsetY)));
        const __m256d ok = _mm256_and_pd(
            _mm256_and_pd(onGlobe, clearOfPoles),
            _mm256_and_pd(ClearOfIntegers4(offsetX, margin), ClearOfIntegers4(offsetY, margin)));

        // Declined lanes are stored too. A NaN or an offset too large for an int converts to the
        // lowest int, and the centre is added to that, so the pixel of a lane must not be read
        // unless it is answered.
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(xs),
            _mm_add_epi32(_mm256_cvttpd_epi32(offsetX), _mm_set1_epi32(home.m_centreX)));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(ys),
            _mm_add_epi32(_mm256_cvttpd_epi32(offsetY), _mm_set1_epi32(home.m_centreY)));
        // Collects the top bit of each lane, the first point in bit 0. A value of 5, binary 0101,
        // means that points 0 and 2 are answered and 1 and 3 declined.
        const int bits = _mm256_movemask_pd(ok);
        for (int lane = 0; lane < 4; ++lane) answered[lane] = (bits >> lane) & 1;
    }

    // The eight-point counterpart of Avx2, step for step. Comparisons yield one bit per lane here,
    // so the tests combine with plain bitwise and.
    [[gnu::target("avx512f")]] static void Avx512(const GreatCircleShortcut& home,
                                                  const double* latDeg, const double* lonDeg,
                                                  int* xs, int* ys, bool* answered) {
        const __m512d lat = _mm512_loadu_pd(latDeg);
        const __m512d delta =
            WestOfHome8(_mm512_set1_pd(home.m_lambdaHome), Radians8(_mm512_loadu_pd(lonDeg)));
        const __mmask8 onGlobe =
            _mm512_cmp_pd_mask(_mm512_abs_pd(lat), _mm512_set1_pd(90), _CMP_LE_OQ) &
            _mm512_cmp_pd_mask(delta, _mm512_set1_pd(-kPi), _CMP_GE_OQ) &
            _mm512_cmp_pd_mask(delta, _mm512_set1_pd(kPi), _CMP_LT_OQ);

        const __m512d phi = Radians8(lat);
        const __m512d sinPhi = _ZGVeN8v_sin(phi);
        const __m512d cosPhi = _ZGVeN8v_cos(phi);
        const __m512d cosDelta = _ZGVeN8v_cos(delta);
        const __m512d sinPhiHome = _mm512_set1_pd(home.m_sinPhiHome);
        const __m512d cosPhiHome = _mm512_set1_pd(home.m_cosPhiHome);
        const __m512d east = _mm512_mul_pd(Negate8(cosPhi), _ZGVeN8v_sin(delta));
        const __m512d north =
            _mm512_sub_pd(_mm512_mul_pd(cosPhiHome, sinPhi),
                          _mm512_mul_pd(_mm512_mul_pd(sinPhiHome, cosPhi), cosDelta));
        const __m512d up =
            _mm512_add_pd(_mm512_mul_pd(sinPhiHome, sinPhi),
                          _mm512_mul_pd(_mm512_mul_pd(cosPhiHome, cosPhi), cosDelta));
        const __m512d across =
            Sqrt8(_mm512_add_pd(_mm512_mul_pd(east, east), _mm512_mul_pd(north, north)));
        const __m512d arc = _ZGVeN8vv_atan2(across, up);
        const __mmask8 clearOfPoles =
            _mm512_cmp_pd_mask(arc, _mm512_set1_pd(kMinArc), _CMP_GT_OQ) &
            _mm512_cmp_pd_mask(arc, _mm512_set1_pd(kPi - kMinArc), _CMP_LT_OQ);

        const __m512d perUnit =
            _mm512_div_pd(_mm512_mul_pd(_mm512_set1_pd(home.m_pixelsPerRadian), arc), across);
        const __m512d offsetX = _mm512_mul_pd(perUnit, east);
        const __m512d offsetY = _mm512_mul_pd(Negate8(perUnit), north);
        const __m512d margin =
            _mm512_mul_pd(_mm512_set1_pd(kTolerance),
                          _mm512_add_pd(_mm512_add_pd(_mm512_set1_pd(1), _mm512_abs_pd(offsetX)),
                                        _mm512_abs_pd(offsetY)));
        const __mmask8 ok = onGlobe & clearOfPoles & ClearOfIntegers8(offsetX, margin) &
                            ClearOfIntegers8(offsetY, margin);

        // Eight doubles narrow to eight 32-bit ints, which fill a 256-bit register, hence the
        // half-width add and store.
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(xs),
            _mm256_add_epi32(Truncate8(offsetX), _mm256_set1_epi32(home.m_centreX)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(ys),
            _mm256_add_epi32(Truncate8(offsetY), _mm256_set1_epi32(home.m_centreY)));
        for (int lane = 0; lane < 8; ++lane) answered[lane] = (ok >> lane) & 1;
    }
};
#endif

// A radian of arc is 180 / pi * 60 * 1.1508, about 3956 statute miles; with a radius of 1000 miles
// drawn over 500 pixels, that makes about 1978 pixels per radian. A radius of 0 miles gives a
// scale that is not finite, which marks the object unusable. Since m_usable reads m_lambdaHome and
// m_pixelsPerRadian, both must be declared before it in the class. The frame is read only here, so
// later changes to its home or scale need a new object.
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

// Writes `x` and `y` only when it returns true. With home at (0, 0), 100 pixels per radian and the
// centre at (400, 300), the point (45, 90) has east and north 0.7071 and an arc of pi / 2. Its
// offsets are 111.07 and -111.07, so the pixel is (511, 189), provided the margin is below 0.07.
bool GreatCircleShortcut::Project(double pointLatDeg, double pointLonDeg, int& x, int& y) const {
    // The negated comparison also turns away a NaN latitude; the longitude test below does the
    // same.
    if (!m_usable || !(std::fabs(pointLatDeg) <= 90)) return false;
    const double delta = WestOfHome(m_lambdaHome, Radians(pointLonDeg));
    if (!(delta >= -kPi && delta < kPi)) return false;

    const double phi = Radians(pointLatDeg);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cosDelta = std::cos(delta);
    // The next three values are the point's unit vector seen from home: along east, along north
    // and straight up. The minus sign is needed because `delta` is positive to the west.
    const double east = -cosPhi * std::sin(delta);
    const double north = m_cosPhiHome * sinPhi - m_sinPhiHome * cosPhi * cosDelta;
    const double up = m_sinPhiHome * sinPhi + m_cosPhiHome * cosPhi * cosDelta;
    const double across = std::sqrt(east * east + north * north);
    // With both the sine and cosine of the arc at hand, atan2 stays accurate at any distance,
    // whereas an arc cosine of `up` alone would lose digits near home and the antipode.
    const double arc = std::atan2(across, up);
    // This also protects the division below: within these limits `across`, the sine of the arc, is
    // never less than about 0.01.
    if (!(arc > kMinArc && arc < kPi - kMinArc)) return false;

    // Dividing by `across` turns east and north into a pure direction, and the other factors give
    // the distance in pixels.
    const double perUnit = m_pixelsPerRadian * arc / across;
    const double offsetX = perUnit * east;
    // Device y grows downward, so a point to the north gets a negative offset.
    const double offsetY = -perUnit * north;
    // The margin grows with the offsets, as their rounding error does: for 300 and -200 it is 501
    // times kTolerance. A point exactly on the home meridian has an x offset of 0, an integer, and
    // is therefore declined.
    const double margin = kTolerance * (1 + std::fabs(offsetX) + std::fabs(offsetY));
    if (!ClearOfIntegers(offsetX, margin) || !ClearOfIntegers(offsetY, margin)) return false;
    // The cast drops the fraction toward zero before the centre is added, so -111.07 becomes -111,
    // where rounding down would give -112. The size limit in ClearOfIntegers keeps the cast within
    // an int.
    x = static_cast<int>(offsetX) + m_centreX;
    y = static_cast<int>(offsetY) + m_centreY;
    return true;
}

// Tells whether a lane width may be used. Both the build, which must pass vectors the way libmvec
// expects, and the processor it runs on have to allow it. Scalar is possible everywhere.
bool GreatCircleShortcut::Runs(ShortcutLanes lanes) {
    switch (lanes) {
#if defined(__x86_64__)
        case ShortcutLanes::Avx512:
            return kAvx512CallsReachLibmvec && __builtin_cpu_supports("avx512f");
        case ShortcutLanes::Avx2:
            return kAvx2CallsReachLibmvec && __builtin_cpu_supports("avx2");
#else
        case ShortcutLanes::Avx512:
        case ShortcutLanes::Avx2:
            return false;
#endif
        case ShortcutLanes::Scalar:
            break;
    }
    return true;
}

// Tries the widest first. The static makes the processor check happen once, and its initialisation
// is safe when several threads call at the same time.
ShortcutLanes GreatCircleShortcut::WidestLanes() {
    static const ShortcutLanes widest = Runs(ShortcutLanes::Avx512) ? ShortcutLanes::Avx512
                                        : Runs(ShortcutLanes::Avx2) ? ShortcutLanes::Avx2
                                                                    : ShortcutLanes::Scalar;
    return widest;
}

void GreatCircleShortcut::ProjectMany(const double* latitudesDeg, const double* longitudesDeg,
                                      std::size_t count, int* xs, int* ys, bool* answered) const {
    ProjectMany(WidestLanes(), latitudesDeg, longitudesDeg, count, xs, ys, answered);
}

// Does not check `lanes` itself: the caller must pass a width that Runs accepts, or the processor
// may meet instructions it lacks. The output arrays need room for `count` entries each, and a
// count of 0 touches none of them.
void GreatCircleShortcut::ProjectMany(ShortcutLanes lanes, const double* latitudesDeg,
                                      const double* longitudesDeg, std::size_t count, int* xs,
                                      int* ys, bool* answered) const {
    // The vector code never looks at m_usable, so without this line it could answer for a home too
    // near a pole.
    if (!m_usable) lanes = ShortcutLanes::Scalar;  // it declines every point at once
    switch (lanes) {
#if defined(__x86_64__)
        case ShortcutLanes::Avx512:
            InBlocks<8>(latitudesDeg, longitudesDeg, count, xs, ys, answered,
                        [this](const double* lat, const double* lon, int* x, int* y, bool* ok) {
                            Lanes::Avx512(*this, lat, lon, x, y, ok);
                        });
            return;
        case ShortcutLanes::Avx2:
            InBlocks<4>(latitudesDeg, longitudesDeg, count, xs, ys, answered,
                        [this](const double* lat, const double* lon, int* x, int* y, bool* ok) {
                            Lanes::Avx2(*this, lat, lon, x, y, ok);
                        });
            return;
#else
        case ShortcutLanes::Avx512:
        case ShortcutLanes::Avx2:
#endif
        case ShortcutLanes::Scalar:
            break;
    }
    // Here a declined point leaves its `xs` and `ys` entries as they were, while the vector routes
    // overwrite them, so callers can rely on neither.
    for (std::size_t i = 0; i < count; ++i)
        answered[i] = Project(latitudesDeg[i], longitudesDeg[i], xs[i], ys[i]);
}
