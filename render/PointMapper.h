#pragma once

#include <algorithm>
#include <cstddef>

#include "geo/GreatCircle.h"
#include "geo/GreatCircleShortcut.h"
#include "geo/MapFrame.h"
#include "geo/MapRequest.h"

// Maps a vector point to its device point on the pass's map: the plate
// transform, or the course and distance from home and the great-circle
// transform, taking the shortcut to the same device point where it can.
//
// It sits on cache lines of its own, with its own copy of the frame: the
// reading threads read it for every point while each writes its reader's
// position for every point, and where a mapper shared a cache line with a
// reader every mapped point waited for that line to come back (a
// 1778 x 1778 pass of the high-resolution data took 236-244 ms instead of
// 166 ms).
class alignas(64) PointMapper {
public:
    PointMapper(const MapRequest& request, const MapFrame& frame)
        : m_frame(frame),
          m_plate(request.mapType == MapType::Plate),
          m_course(frame.m_dHomeLat, frame.m_dHomeLon),
          m_shortcut(frame) {}

    void Map(double longitude, double latitude, int& x, int& y) const {
        if (m_plate) {
            m_frame.ProjectPlate(longitude, latitude, x, y);
            return;
        }
        if (!m_shortcut.Project(latitude, longitude, x, y)) LongRoad(longitude, latitude, x, y);
    }

    // Map for `count` points, each to the very device point Map gives it:
    // the shortcut takes the points in vector lanes, and the long road the
    // few it declines.
    void MapMany(const double* longitudes, const double* latitudes, std::size_t count, int* xs,
                 int* ys) const {
        if (m_plate) {
            for (std::size_t i = 0; i < count; ++i)
                m_frame.ProjectPlate(longitudes[i], latitudes[i], xs[i], ys[i]);
            return;
        }
        // The shortcut's answers for a chunk at a time, on the stack.
        constexpr std::size_t kChunk = 256;
        bool answered[kChunk];
        for (std::size_t start = 0; start < count; start += kChunk) {
            const std::size_t n = std::min(kChunk, count - start);
            m_shortcut.ProjectMany(latitudes + start, longitudes + start, n, xs + start, ys + start,
                                   answered);
            for (std::size_t i = start; i < start + n; ++i) {
                if (!answered[i - start]) LongRoad(longitudes[i], latitudes[i], xs[i], ys[i]);
            }
        }
    }

private:
    void LongRoad(double longitude, double latitude, int& x, int& y) const {
        double bearing;
        double miles;
        m_course.To(latitude, longitude, bearing, miles);
        m_frame.ProjectGreatCircle(bearing, miles, x, y);
    }

    MapFrame m_frame;
    bool m_plate;
    CourseFromHome m_course;
    GreatCircleShortcut m_shortcut;
};
