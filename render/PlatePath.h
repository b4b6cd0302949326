#pragma once

#include <algorithm>
#include <cmath>

#include "geo/LatLon.h"
#include "geo/MapFrame.h"
#include "render/PathLabelPlacer.h"
#include "render/PointMapper.h"

struct MapRequest;

// Geodesic points this far apart are joined by straight lines on the plate.
constexpr double kPlatePathStepKm = 100;

// Places geodesic points on the plate and tells where a line leaves it at
// the date line.
class PlatePlacer {
public:
    PlatePlacer(const MapRequest& request, const MapFrame& frame)
        : m_mapper(request, frame), m_frame(frame) {}

    DevicePoint Place(LatLon point) const {
        DevicePoint device;
        m_mapper.Map(point.lonDeg, point.latDeg, device.x, device.y);
        return device;
    }

    static bool Joins(LatLon from, LatLon to) { return std::fabs(to.lonDeg - from.lonDeg) <= 180; }

    bool OnTheMap(DevicePoint point) const {
        return point.x >= 0 && point.x <= 2 * m_frame.m_nCenterX && point.y >= 0 &&
               point.y <= 2 * m_frame.m_nCenterY;
    }

private:
    PointMapper m_mapper;
    const MapFrame& m_frame;
};

// Points every kPlatePathStepKm along `line` (anything with PointAtKm, 0
// at home), from 0 to `endKm` (negative: the other way), each joined to the
// one before by `draw` unless the two lie across the date line.
template <typename Line, typename DrawSegment>
void WalkPlatePath(const Line& line, const PlatePlacer& placer, double endKm, DrawSegment draw) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(endKm) / kPlatePathStepKm)));
    LatLon previous = line.PointAtKm(0);
    DevicePoint previousDevice = placer.Place(previous);
    for (int i = 1; i <= steps; ++i) {
        const LatLon point = line.PointAtKm(endKm * i / steps);
        const DevicePoint device = placer.Place(point);
        if (PlatePlacer::Joins(previous, point)) draw(previousDevice, device);
        previous = point;
        previousDevice = device;
    }
}
