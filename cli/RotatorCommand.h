#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/MapOverrides.h"
#include "cli/RotatorOrder.h"

// `kartola --rotator HOST:PORT --turn TARGET|AZ [--long-path] | --stop |
// --heading`: the command line's side of the rotator commands. It reads
// the values, works out a target's bearing from home, and hands the order
// to the rotator module.

// "HOST:PORT", "[IPv6]:PORT": a host and a port from 1 to 65535; false with
// one line in `error` otherwise.
bool ParseRotatorAddress(std::string_view text, RotatorArguments& arguments, QString& error);

// --turn's value: a bearing from 0 to 360, or a TARGET (a locator or
// LAT,LON); false with one line in `error` for anything else.
bool ParseTurnValue(std::string_view text, RotatorArguments& arguments, QString& error);

// Carries out the command. A target's bearing is from the home of the
// settings file (`settingsPath`, or world.loc) under `overrides`. Returns
// the exit status: 0; 1 when the settings cannot be read, the module
// cannot be loaded, or the daemon cannot be reached or refuses (one line on
// stderr); --heading prints the azimuth and elevation, tab-separated.
int RunRotatorCommand(const RotatorArguments& arguments, const std::string& settingsPath,
                      const MapOverrides& overrides);
