#pragma once

#include "geo/DistanceUnit.h"

struct MapRequest;

// No map draws more rings than this: a step of a metre on a map of the
// whole earth would otherwise draw tens of millions of circles no one can
// read. The rings from home outwards are drawn up to it.
constexpr int kMaxRingCount = 1000;

// The range rings of one map: ring n (from 1 to count) lies n * step units
// from home, n * step * KmPerUnit(unit) km.
struct RangeRings {
    DistanceUnit unit = DistanceUnit::Km;
    double step = 0;      // in the unit
    double stepKm = 0;    // the same, km
    int count = 0;        // the rings drawn
    bool capped = false;  // more would fit within the map than kMaxRingCount

    // The distance of ring n, in the unit and in km.
    double Distance(int n) const { return n * step; }
    double DistanceKm(int n) const { return n * step * KmPerUnit(unit); }
};

// The rings `request` asks for on a map whose radius is `radiusKm` (as the
// frame bounds it) and whose edge lies `edgeKm` from home. Automatic
// spacing chooses the step from the radius expressed in the unit; a ring
// is drawn while it lies within a kilometre of the edge.
RangeRings RangeRingsFor(const MapRequest& request, double radiusKm, double edgeKm);
