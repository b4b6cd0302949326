#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geo/LatLon.h"

namespace GeographicLib {
class MagneticModel;
}

// Magnetic north seen from a place, by the World Magnetic Model 2025 as
// GeographicLib evaluates it, from the model's two files (wmm2025.wmm and
// wmm2025.wmm.cof, made by tools/make-wmm.py) in a folder the program ships.
//
// Places are on the WGS84 ellipsoid, at its surface unless a height is
// given. The model is made
// for 2024-11-13 to 2029-11-13; outside those dates it is still evaluated
// (its secular variation carried on), and the caller warns that it is.
class MagneticDeclination {
public:
    static constexpr const char* kModelName = "wmm2025";
    // The model's dates, POSIX seconds: 2024-11-13T00:00Z and 2029-11-13T00:00Z.
    static constexpr std::int64_t kValidFromUtcSeconds = 1731456000;
    static constexpr std::int64_t kValidUntilUtcSeconds = 1889222400;

    ~MagneticDeclination();
    MagneticDeclination(const MagneticDeclination&) = delete;
    MagneticDeclination& operator=(const MagneticDeclination&) = delete;

    // The model in `folder`; none, with the reason in `why`, when its files
    // are missing or damaged.
    static std::unique_ptr<MagneticDeclination> Load(const std::string& folder, std::string& why);

    // Degrees from true north to magnetic north at `place`, east positive,
    // at the instant `utcSeconds`, `heightMetres` above the ellipsoid.
    double DeclinationDeg(LatLon place, std::int64_t utcSeconds, double heightMetres = 0) const;

    static bool Covers(std::int64_t utcSeconds) {
        return utcSeconds >= kValidFromUtcSeconds && utcSeconds < kValidUntilUtcSeconds;
    }

private:
    explicit MagneticDeclination(std::unique_ptr<GeographicLib::MagneticModel> model);

    std::unique_ptr<GeographicLib::MagneticModel> m_model;
};

// The bearing a compass reads for the true bearing `trueBearingDeg` where
// the declination is `declinationDeg`: true less declination, in [0, 360).
double MagneticBearing(double trueBearingDeg, double declinationDeg);

// The instant as a decimal year (2025.5 is the middle of 2025), as the
// model's epoch and secular variation count time.
double DecimalYear(std::int64_t utcSeconds);
