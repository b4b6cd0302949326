/*
 * Checks the status line built from a rotator's state, its azimuth and the azimuth it was sent to,
 * and the folding of azimuths into true bearings that it shows. Either azimuth may be absent, and
 * its part of the text is then left out.
 */
#include <gtest/gtest.h>

#include <optional>

#include "rotator/RotatorStatus.h"

namespace {

struct StatusCase {
    RotatorState state;
    std::optional<double> azDeg;
    std::optional<double> commandedAzDeg;
    const char* text;
};

// Azimuths beyond north and below it read as the true bearings they point
// at, to the degree.
const StatusCase kStatuses[] = {
    {RotatorState::Ready, 123.4, std::nullopt, "Rotator 123°"},
    {RotatorState::Moving, 123, 297.8, "Rotator 123° → 298° (moving)"},
    {RotatorState::Moving, -62.2, 370, "Rotator 298° → 10° (moving)"},
    {RotatorState::Moving, 359.6, std::nullopt, "Rotator 0° (moving)"},
    {RotatorState::Ready, -0.2, std::nullopt, "Rotator 0°"},
    {RotatorState::Ready, 450, std::nullopt, "Rotator 90°"},
    {RotatorState::Offline, 123, std::nullopt, "Rotator 123° (rotator offline)"},
    {RotatorState::Offline, std::nullopt, std::nullopt, "Rotator (rotator offline)"},
    {RotatorState::Connecting, std::nullopt, std::nullopt, "Rotator (connecting)"},
};

TEST(RotatorStatus, SaysTheHeadingAndWhereItTurns) {
    for (const StatusCase& c : kStatuses) {
        EXPECT_EQ(RotatorStatusText(c.state, c.azDeg, c.commandedAzDeg).toStdString(), c.text)
            << c.text;
    }
}

TEST(RotatorStatus, TrueBearingIsInAFullCircle) {
    const struct {
        double azDeg;
        double bearingDeg;
    } cases[] = {{-62.2, 297.8}, {370, 10}, {360, 0}, {-180, 180}, {540, 180}, {-1e-17, 0}};
    // The upper bound is checked apart from the value because of -1e-17: adding 360 to it gives
    // exactly 360 in a double, which has to come out as 0.
    for (const auto& c : cases) {
        const double bearingDeg = TrueBearingOf(c.azDeg);
        EXPECT_NEAR(bearingDeg, c.bearingDeg, 1e-9) << c.azDeg;
        EXPECT_GE(bearingDeg, 0.0);
        EXPECT_LT(bearingDeg, 360.0);
    }
}

}  // namespace
