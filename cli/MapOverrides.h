#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "geo/LatLon.h"

struct MapSettings;

// What the command line changes about the map for one run, over what
// world.loc says; nothing is saved.
//
//   --home LOCATOR|LAT,LON   home (a locator's centre, or the texts as typed)
//   --name TEXT              the caption's location name
//   --radius KM              the map radius, from above 0 to 100000 km
//   --plate, --great-circle  the map type
//   --path TARGET            a path drawn from home to TARGET (repeatable)
struct MapOverrides {
    std::optional<std::string> latitudeText;
    std::optional<std::string> longitudeText;
    std::optional<std::string> name;
    std::optional<std::string> radiusText;
    std::optional<int> mapType;
    std::vector<LatLon> paths;

    void ApplyTo(MapSettings& settings) const;
};

// True for the options above.
bool IsMapOption(const QString& option);

// Takes the map option at arguments[i] and its value (moving i past it)
// into `overrides`; on a bad or missing value returns false with one line
// in `error`.
bool TakeMapOption(const QStringList& arguments, int& i, MapOverrides& overrides, QString& error);
