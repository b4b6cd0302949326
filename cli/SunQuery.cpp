/*
 * Answers for the sun at one instant: targets and home are read first, then the whole answer is
 * built in one string and written once.
 */
#include "cli/SunQuery.h"

#include <vector>

#include "cli/Messages.h"
#include "cli/QueryAnswer.h"
#include "geo/SunPosition.h"
#include "text/SunText.h"

int RunSunQuery(const SunQuery& query) {
    const auto targets = ReadTargets(query.targets);
    if (!targets) return 2;
    // Home's slot is made ahead, so that LoadHome can fill it after the targets are read.
    std::vector<LatLon> places(1);  // home first
    places.insert(places.end(), targets->begin(), targets->end());
    QString error;
    bool builtInHome = false;
    if (!LoadHome(query.settingsPath, query.overrides, places[0], builtInHome, error))
        return Fail(1, error);

    const double when = static_cast<double>(query.utcSeconds);
    std::string lines = SubsolarLine(SubsolarPoint(when)) + '\n';
    for (const LatLon& place : places)
        lines += SunLine(place, SunSeenFrom(place, when), SunEventsAfter(place, when)) + '\n';
    return WriteAnswer(lines);
}
