#include "geo/MagneticDeclination.h"

#include <GeographicLib/MagneticModel.hpp>
#include <chrono>
#include <cmath>
#include <exception>

namespace {

constexpr double kFullCircleDeg = 360;

std::chrono::sys_seconds FirstOfYear(std::chrono::year year) {
    return std::chrono::sys_days{year / std::chrono::January / 1};
}

}  // namespace

MagneticDeclination::MagneticDeclination(std::unique_ptr<GeographicLib::MagneticModel> model)
    : m_model(std::move(model)) {}

MagneticDeclination::~MagneticDeclination() = default;

std::unique_ptr<MagneticDeclination> MagneticDeclination::Load(const std::string& folder,
                                                               std::string& why) {
    try {
        // GeographicLib checks the coefficient file's header, sizes and end;
        // a damaged one throws rather than giving a wrong field.
        auto model = std::make_unique<GeographicLib::MagneticModel>(kModelName, folder);
        return std::unique_ptr<MagneticDeclination>(new MagneticDeclination(std::move(model)));
    } catch (const std::exception& error) {
        why = error.what();
        return nullptr;
    }
}

double MagneticDeclination::DeclinationDeg(LatLon place, std::int64_t utcSeconds,
                                           double heightMetres) const {
    double eastNt;
    double northNt;
    double upNt;
    (*m_model)(DecimalYear(utcSeconds), place.latDeg, place.lonDeg, heightMetres, eastNt, northNt,
               upNt);
    double horizontalNt;
    double totalNt;
    double declinationDeg;
    double inclinationDeg;
    GeographicLib::MagneticModel::FieldComponents(eastNt, northNt, upNt, horizontalNt, totalNt,
                                                  declinationDeg, inclinationDeg);
    return declinationDeg;
}

double MagneticBearing(double trueBearingDeg, double declinationDeg) {
    const double bearing =
        std::fmod(std::fmod(trueBearingDeg - declinationDeg, kFullCircleDeg) + kFullCircleDeg,
                  kFullCircleDeg);
    return bearing >= kFullCircleDeg ? 0 : bearing;
}

double DecimalYear(std::int64_t utcSeconds) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{utcSeconds}};
    const year thisYear = year_month_day{floor<days>(instant)}.year();
    const sys_seconds start = FirstOfYear(thisYear);
    const double yearSeconds =
        static_cast<double>((FirstOfYear(thisYear + years{1}) - start).count());
    return static_cast<int>(thisYear) +
           static_cast<double>((instant - start).count()) / yearSeconds;
}
