#include "cli/TargetQuery.h"

#include <string>
#include <vector>

#include "cli/Messages.h"
#include "cli/QueryAnswer.h"
#include "geo/HomePath.h"
#include "text/PathText.h"
#include "text/PlaceText.h"

int RunTargetQuery(const TargetQuery& query) {
    std::vector<LatLon> targets;
    for (const QString& text : query.targets) {
        std::string why;
        const auto target = ParsePlace(text.toStdString(), why);
        if (!target) {
            return Fail(2, QStringLiteral("bad target %1: %2")
                               .arg(ShownValue(text.toStdString()), QString::fromStdString(why)));
        }
        targets.push_back(*target);
    }

    LatLon home;
    bool builtInHome = false;
    QString error;
    if (!LoadHome(query.settingsPath, query.overrides, home, builtInHome, error))
        return Fail(1, error);

    std::string lines;
    for (const LatLon& target : targets)
        lines += TargetLine(target, PathFromHome(home, target)) + '\n';
    const int status = WriteAnswer(lines);
    // Headings from a home the user never chose look like their own.
    if (status == 0 && builtInHome) SayBuiltInHome();
    return status;
}
