#include "cli/TargetQuery.h"

#include <string>
#include <vector>

#include "cli/MagneticAtHome.h"
#include "cli/Messages.h"
#include "cli/QueryAnswer.h"
#include "geo/HomePath.h"
#include "text/PathText.h"

int RunTargetQuery(const TargetQuery& query) {
    const auto targets = ReadTargets(query.targets);
    if (!targets) return 2;

    LatLon home;
    bool builtInHome = false;
    QString error;
    if (!LoadHome(query.settingsPath, query.overrides, home, builtInHome, error))
        return Fail(1, error);

    PathTextStyle style;
    style.unit = query.unit;
    if (query.magneticUtcSeconds) {
        QString warning;
        style.declinationDeg = DeclinationAtHome(home, *query.magneticUtcSeconds, error, warning);
        if (!style.declinationDeg) return Fail(1, error);
        if (!warning.isEmpty()) Fail(0, warning);
    }
    std::string lines;
    for (const LatLon& target : *targets)
        lines += TargetLine(target, PathFromHome(home, target), style) + '\n';
    const int status = WriteAnswer(lines);
    // Headings from a home the user never chose look like their own.
    if (status == 0 && builtInHome) SayBuiltInHome();
    return status;
}
