/*
 * Turns a rotator's state and angles into the text of a status line. Both angles pass through
 * ShownDegree, which rounds the bearing from TrueBearingOf, so a missing angle just leaves its
 * part out.
 */
#include "rotator/RotatorStatus.h"

#include <cmath>

double TrueBearingOf(double azDeg) {
    // The inner remainder keeps the sign, so a turn is added and the remainder taken again: -62.2
    // gives 297.8, and 370 gives 10, then 370, then 10.
    const double bearingDeg = std::fmod(std::fmod(azDeg, 360.0) + 360.0, 360.0);
    return bearingDeg >= 360.0 ? 0.0 : bearingDeg;
}

// Rounding can reach 360, which the last remainder turns into 0.
int ShownDegree(double azDeg) { return static_cast<int>(std::lround(TrueBearingOf(azDeg))) % 360; }

QString RotatorStatusText(RotatorState state, std::optional<double> azDeg,
                          std::optional<double> commandedAzDeg) {
    const QString heading =
        azDeg ? QStringLiteral("Rotator %1°").arg(ShownDegree(*azDeg)) : QStringLiteral("Rotator");
    switch (state) {
        case RotatorState::Offline:
            return heading + QStringLiteral(" (rotator offline)");
        case RotatorState::Connecting:
            return heading + QStringLiteral(" (connecting)");
        case RotatorState::Moving:
            if (commandedAzDeg) {
                return heading +
                       QStringLiteral(" → %1° (moving)").arg(ShownDegree(*commandedAzDeg));
            }
            return heading + QStringLiteral(" (moving)");
        case RotatorState::Ready:
            break;
    }
    return heading;
}
