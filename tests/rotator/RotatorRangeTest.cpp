/*
 * Checks how a true bearing becomes the azimuth sent to a rotator whose travel may stop short of a
 * full circle or go past it, and which elevation goes with it. Bearings are tried from a table of
 * ranges and starting points, where an empty result means that nothing can be sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "rotator/RotatorRange.h"

namespace {

struct TurnCase {
    const char* what;
    RotatorRange range;
    double currentAzDeg;
    double bearingDeg;
    std::optional<double> sentAzDeg;
};

constexpr RotatorRange kNorthStop{0, 360, 0, 90};
constexpr RotatorRange kDummy{-180, 450, 0, 90};  // Hamlib's dummy rotator
constexpr RotatorRange kOverlap{0, 450, 0, 90};
constexpr RotatorRange kHalf{0, 180, 0, 90};

// The expected azimuth is the bearing, shifted by whole circles, that lies in range nearest the
// current one. On -180..450 from 440, bearing 10 could be 10 or 370, and 370 is only 70 away. On
// 0..450 from 449, bearing 91 stays 91 because 451 is out of range.
const TurnCase kTurns[] = {
    {"0..360: the bearing as it is, never the long way round", kNorthStop, 10, 350, 350},
    {"0..360: from 350 to 10", kNorthStop, 350, 10, 10},
    {"0..360: north from near the top end", kNorthStop, 359, 0, 360},
    {"0..360: north from near the bottom end", kNorthStop, 1, 0, 0},
    {"0..360: a bearing of 360 is north", kNorthStop, 1, 360, 0},
    {"0..360: a tie keeps the bearing", kNorthStop, 180, 0, 0},
    {"-180..450: the shorter turn below north", kDummy, 0, 297.8, -62.2},
    {"-180..450: from near the top end", kDummy, 440, 10, 370},
    {"-180..450: from the bottom end", kDummy, -180, 180, -180},
    {"-180..450: a negative bearing", kDummy, 100, -90, 270},
    {"0..450: 350 from 10 cannot go below north", kOverlap, 10, 350, 350},
    {"0..450: past north from 350", kOverlap, 350, 10, 370},
    {"0..450: from near the top end", kOverlap, 449, 89, 449},
    {"0..450: 91 from 449 lies only at 91", kOverlap, 449, 91, 91},
    {"0..180: outside the range", kHalf, 90, 270, std::nullopt},
    {"0..180: on its end", kHalf, 90, 180, 180},
    {"a bearing that is not a number", kNorthStop, 0, NAN, std::nullopt},
    {"a range that is no range", RotatorRange{10, 0, 0, 90}, 0, 5, std::nullopt},
    {"a range that is not finite", RotatorRange{0, INFINITY, 0, 90}, 0, 5, std::nullopt},
};

TEST(RotatorRangeTest, SendsTheAzimuthInRangeNearestTheRotator) {
    for (const TurnCase& turn : kTurns) {
        const auto sent = AzimuthToSend(turn.range, turn.bearingDeg, turn.currentAzDeg);
        ASSERT_EQ(sent.has_value(), turn.sentAzDeg.has_value()) << turn.what;
        if (sent) {
            EXPECT_NEAR(*sent, *turn.sentAzDeg, 1e-9) << turn.what;
        }
    }
}

// Elevation 0 is sent whenever the range includes it; a range from 5 to 90 does not, so its lower
// limit is sent.
TEST(RotatorRangeTest, KeepsTheBeamFlatUnlessTheRotatorCannot) {
    EXPECT_EQ(ElevationToSend(RotatorRange{0, 360, -10, 90}), 0.0);
    EXPECT_EQ(ElevationToSend(RotatorRange{0, 360, 0, 90}), 0.0);
    EXPECT_EQ(ElevationToSend(RotatorRange{0, 360, 5, 90}), 5.0);
}

}  // namespace
