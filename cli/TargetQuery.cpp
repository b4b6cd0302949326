#include "cli/TargetQuery.h"

#include <string>
#include <vector>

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

    std::string lines;
    for (const LatLon& target : *targets)
        lines += TargetLine(target, PathFromHome(home, target), query.unit) + '\n';
    const int status = WriteAnswer(lines);
    // Headings from a home the user never chose look like their own.
    if (status == 0 && builtInHome) SayBuiltInHome();
    return status;
}
