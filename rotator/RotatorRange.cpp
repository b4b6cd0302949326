#include "rotator/RotatorRange.h"

#include <algorithm>
#include <cmath>

namespace {

// Daemons print their bounds with six decimals; a bearing that falls on a
// bound within that rounding is taken as on it.
constexpr double kBoundSlackDeg = 1e-6;

bool WithinAzimuths(const RotatorRange& range, double azDeg) {
    return azDeg >= range.minAzDeg - kBoundSlackDeg && azDeg <= range.maxAzDeg + kBoundSlackDeg;
}

}  // namespace

bool IsUsableRange(const RotatorRange& range) {
    return std::isfinite(range.minAzDeg) && std::isfinite(range.maxAzDeg) &&
           std::isfinite(range.minElDeg) && std::isfinite(range.maxElDeg) &&
           range.minAzDeg <= range.maxAzDeg && range.minElDeg <= range.maxElDeg;
}

std::optional<double> AzimuthToSend(const RotatorRange& range, double bearingDeg,
                                    double currentAzDeg) {
    if (!std::isfinite(bearingDeg) || !IsUsableRange(range)) return std::nullopt;
    double bearing = std::fmod(bearingDeg, 360.0);
    if (bearing < 0.0) bearing += 360.0;
    // The bearing itself first: on a tie it wins over a turn past north.
    std::optional<double> best;
    for (const double candidate : {bearing, bearing - 360.0, bearing + 360.0}) {
        if (!WithinAzimuths(range, candidate)) continue;
        if (!best || std::fabs(candidate - currentAzDeg) < std::fabs(*best - currentAzDeg))
            best = candidate;
    }
    if (best) best = std::clamp(*best, range.minAzDeg, range.maxAzDeg);
    return best;
}

double ElevationToSend(const RotatorRange& range) { return std::max(range.minElDeg, 0.0); }
