#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geo/LatLon.h"

// The rotator commands: `kartola --rotator HOST:PORT` with --turn, --stop
// or --heading. The program reads them; the talking to the daemon is done
// by the module kartola-rotator.so, so that no other command loads Qt
// Network.

enum class RotatorAction { None, Turn, Stop, Heading };

// What the command line asks of the rotator, as the option table reads it.
struct RotatorArguments {
    std::string host;  // of --rotator HOST:PORT
    std::uint16_t port = 0;
    RotatorAction action = RotatorAction::None;
    std::optional<double> bearingDeg;  // --turn AZ
    std::optional<LatLon> target;      // --turn TARGET
    bool longPath = false;             // --long-path
    int actionsGiven = 0;              // of --turn, --stop and --heading
};

// What the program gives the module: the daemon, what to do, and for a
// turn the true bearing, worked out from home.
struct RotatorOrder {
    std::string host;
    std::uint16_t port = 0;
    RotatorAction action = RotatorAction::None;
    double bearingDeg = 0.0;
};

// The module's entry: carries out `order`. Returns the exit status, with
// the text to print in `answer` (status 0) or one line in `error`.
extern "C" int KartolaRotatorMain(const RotatorOrder& order, std::string& answer,
                                  std::string& error);
