#include "cli/SunQuery.h"

#include <vector>

#include "cli/Messages.h"
#include "cli/QueryAnswer.h"
#include "geo/SunPosition.h"
#include "text/PlaceText.h"
#include "text/SunText.h"

int RunSunQuery(const SunQuery& query) {
    std::vector<LatLon> places(1);  // home first
    for (const QString& text : query.targets) {
        std::string why;
        const auto target = ParsePlace(text.toStdString(), why);
        if (!target) {
            return Fail(2, QStringLiteral("bad target %1: %2")
                               .arg(ShownValue(text.toStdString()), QString::fromStdString(why)));
        }
        places.push_back(*target);
    }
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
