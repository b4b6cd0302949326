#pragma once

#include <optional>
#include <string_view>

// The unit a user reads distances in: on the rings, beside paths, in the
// readout and on the command line. Distances are kept in km everywhere and
// converted only where they are shown, by the exact definitions.
enum class DistanceUnit { Km, Mile, NauticalMile };

// 1, 1.609344 (the international mile) or 1.852.
double KmPerUnit(DistanceUnit unit);

// "km", "mi" or "nmi": what labels and the command line write; "nm" is
// never used, as it reads as nanometres.
std::string_view UnitName(DistanceUnit unit);

// The unit `name` names, exactly as UnitName writes it; none otherwise.
std::optional<DistanceUnit> DistanceUnitNamed(std::string_view name);
