#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/LatLon.h"

struct MapSettings;
class TargetResolver;

// What the command line changes about the map for one run, over what
// world.loc says; nothing is saved. The texts are the bytes given, kept as
// world.loc keeps its own.
//
//   --home LOCATOR|LAT,LON   home (a locator's centre, or the texts as typed);
//                            "LAT LON" with blanks is taken too
//   --name TEXT              the caption's location name; without it the
//                            place as --home gave it
//   --radius KM              the map radius, from above 0 to 100000 km
//   --plate, --great-circle  the map type
//   --path TARGET|@FILE      a path drawn from home to TARGET, or to each
//                            target of a list (repeatable; see TargetList)
//
// Each Set returns false with one line in `error` for a bad value.
struct MapOverrides {
    std::optional<std::string> latitudeText;
    std::optional<std::string> longitudeText;
    std::optional<std::string> name;
    std::optional<std::string> homeName;  // --home's text, the name without --name
    std::optional<std::string> radiusText;
    std::optional<int> mapType;
    // --path's targets as given. A place is checked when it is given; a
    // callsign or a list waits for ResolvePaths, since --cty may come later.
    std::vector<std::string> pathTargets;
    std::vector<LatLon> paths;  // where they are, in order: ResolvePaths

    bool SetHome(std::string_view text, QString& error);
    bool SetName(std::string_view text, QString& error);
    bool SetRadius(std::string_view text, QString& error);
    bool SetMapType(int type, QString& error);
    bool AddPath(std::string_view text, QString& error);
    // The most paths a map is drawn with.
    static constexpr std::size_t kMaxPaths = 1000;
    // Fills `paths` from `pathTargets`; false with one line in `error` and
    // the exit status in `status` (2 for a bad target or line, or too many
    // paths; 1 for a file that cannot be read).
    bool ResolvePaths(TargetResolver& resolver, QString& error, int& status);

    void ApplyTo(MapSettings& settings) const;
};
