#include "geo/RangeRings.h"

#include <cmath>

#include "geo/MapRequest.h"

namespace {

// Round steps that give a handful of rings on any radius, in any unit.
double AutomaticStep(double radius) {
    if (radius >= 10000) return 2000;
    if (radius >= 4000) return 1000;
    if (radius >= 2000) return 500;
    if (radius >= 1000) return 200;
    if (radius >= 500) return 100;
    return 50;
}

// The kilometre of slack lets a ring that falls on the edge by rounding
// (10000 km on a 10000 km map) be drawn.
bool WithinEdge(double ringKm, double edgeKm) { return edgeKm + 1 > ringKm; }

}  // namespace

RangeRings RangeRingsFor(const MapRequest& request, double radiusKm, double edgeKm) {
    RangeRings rings;
    rings.unit = request.distanceUnit;
    const double kmPerUnit = KmPerUnit(rings.unit);
    const bool stepGiven = request.ringStep > 0 && std::isfinite(request.ringStep);
    rings.step = stepGiven ? request.ringStep : AutomaticStep(radiusKm / kmPerUnit);
    rings.stepKm = rings.step * kmPerUnit;
    const int wanted = request.ringCount > 0 ? request.ringCount : kMaxRingCount + 1;
    while (rings.count < wanted && WithinEdge(rings.DistanceKm(rings.count + 1), edgeKm)) {
        if (rings.count == kMaxRingCount) {
            rings.capped = true;
            break;
        }
        ++rings.count;
    }
    return rings;
}
