#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "geo/LatLon.h"

class MagneticDeclination;

// The World Magnetic Model 2025 the program ships (wmm2025.wmm beside it or
// in its installed data folder); none, with one line in `error`, when it
// cannot be read.
std::shared_ptr<const MagneticDeclination> LoadShippedMagneticModel(QString& error);

// One line when `utcSeconds` lies outside the model's dates; empty within
// them. The model is used all the same, as a compass is read from an old
// chart.
QString MagneticDateWarning(std::int64_t utcSeconds);

// The declination at `home` at `utcSeconds` by the shipped model; none,
// with one line in `error`, when it cannot be read; `warning` as
// MagneticDateWarning gives it.
std::optional<double> DeclinationAtHome(LatLon home, std::int64_t utcSeconds, QString& error,
                                        QString& warning);
