/*
 * Gives each unit its length in km and its short name, and finds a unit by trying that same name,
 * so parsing and printing cannot disagree.
 */
#include "geo/DistanceUnit.h"

double KmPerUnit(DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::Mile:
            return 1.609344;
        case DistanceUnit::NauticalMile:
            return 1.852;
        case DistanceUnit::Km:
            break;
    }
    return 1;
}

std::string_view UnitName(DistanceUnit unit) {
    switch (unit) {
        case DistanceUnit::Mile:
            return "mi";
        case DistanceUnit::NauticalMile:
            return "nmi";
        case DistanceUnit::Km:
            break;
    }
    return "km";
}

std::optional<DistanceUnit> DistanceUnitNamed(std::string_view name) {
    // A unit missing from this list is never found, even if UnitName names it.
    for (DistanceUnit unit : {DistanceUnit::Km, DistanceUnit::Mile, DistanceUnit::NauticalMile}) {
        if (name == UnitName(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}
