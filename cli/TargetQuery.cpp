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
    QString error;
    if (!LoadHome(query.settingsPath, query.overrides, home, error)) return Fail(1, error);

    std::string lines;
    for (const LatLon& target : targets)
        lines += TargetLine(target, PathFromHome(home, target)) + '\n';
    return WriteAnswer(lines);
}
