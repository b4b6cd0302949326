#pragma once

#include <GeographicLib/GeodesicLine.hpp>

#include "geo/LatLon.h"

// Bearing and distance from home to a target on the WGS84 ellipsoid, along
// the geodesic (GeographicLib), both ways round the earth.
//
// Bearings are degrees clockwise from true north at home, in [0, 360); the
// long-path bearing is (short + 180) mod 360. Distances are in km, with
// statute miles of 1.609344 km beside them.
//
// The long path is what is left of one circuit of the short path's geodesic:
// circuitKm is the length of one period of that geodesic, 360 degrees of
// arc on GeographicLib's auxiliary sphere, after which it runs north or
// south through home's latitude with home's heading again. That is
// 40007.863 km for a meridian (which closes exactly) and 2 pi b =
// 39940.653 km for the equator (which comes round to 1.2 degrees short of
// home's longitude), and between the two for any other geodesic; longKm =
// circuitKm - shortKm. On the ellipsoid a geodesic does not close, so the
// long path ends on the target's latitude up to 1.2 degrees of longitude
// east or west of the target; short and long always add up to the period.
//
// Singular points, all with defined results:
// - target equal to home: shortKm 0, short bearing 0, long bearing 180,
//   longKm the meridian circuit 40007.863;
// - target at the antipode: GeographicLib's choice of the many shortest
//   geodesics (over a pole: bearing 0 from (0, 0) to (0, 180)); shortKm and
//   longKm are then equal, half a circuit each (20003.931 km over a pole);
// - home at a pole: bearings are taken from the meridian of home's
//   longitude, as GeographicLib does: from (90, 0) to (50, 45) the bearing
//   is 135.
// Latitudes must lie within [-90, 90]; longitudes may be any finite value.
struct HomePath {
    double shortBearingDeg = 0;
    double longBearingDeg = 180;
    double shortKm = 0;
    double longKm = 0;
    double circuitKm = 0;

    double shortMiles() const;
    double longMiles() const;
};

// The geodesic from home to a target, with its path figures and the points
// along it both ways round.
class GeodesicFromHome {
public:
    GeodesicFromHome(LatLon home, LatLon target);

    const HomePath& Path() const { return m_path; }

    // The point `km` along the geodesic from home: 0 is home, shortKm the
    // target, negative distances run out along the long path (-longKm is its
    // end). Longitudes come back in [-180, 180].
    LatLon PointAtKm(double km) const;

private:
    GeographicLib::GeodesicLine m_line;
    HomePath m_path;
};

// Path figures alone, for one target.
HomePath PathFromHome(LatLon home, LatLon target);
