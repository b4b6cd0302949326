#pragma once

#include <QString>
#include <optional>

#include "rotator/RotatorClient.h"

// A rotator's azimuth as a true bearing: -62.2 and 297.8 are one
// direction, as are 370 and 10. In [0, 360).
double TrueBearingOf(double azDeg);

// What the window's status line says of the rotator, for a state, the last
// position read and the azimuth it was sent:
//   "Rotator 123°"                  ready
//   "Rotator 123° → 298° (moving)"  turning
//   "Rotator 123° (rotator offline)", "Rotator (rotator offline)"
//   "Rotator (connecting)"
// Angles are true bearings to the degree, as the map draws them.
QString RotatorStatusText(RotatorState state, std::optional<double> azDeg,
                          std::optional<double> commandedAzDeg);

// The degree a status line shows for an azimuth: 359.6 shows as 0.
int ShownDegree(double azDeg);
