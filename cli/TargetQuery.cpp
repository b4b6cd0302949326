#include "cli/TargetQuery.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/DataFiles.h"
#include "cli/Messages.h"
#include "geo/HomePath.h"
#include "geo/PathText.h"
#include "settings/CoordinateText.h"
#include "settings/MapSettings.h"
#include "settings/PlaceText.h"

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

    MapSettings settings;
    QString error;
    if (!LoadSettings(query.settingsPath, settings, error)) return Fail(1, error);
    query.overrides.ApplyTo(settings);
    LatLon home;
    ParseLatLon(settings.m_szLatitude, settings.m_szLongitude, home.latDeg, home.lonDeg);
    if (!IsOnEarth(home)) {
        return Fail(1, QStringLiteral("home %1, %2 lies off the earth")
                           .arg(QString::fromLocal8Bit(settings.m_szLatitude),
                                QString::fromLocal8Bit(settings.m_szLongitude)));
    }

    std::string lines;
    for (const LatLon& target : targets)
        lines += TargetLine(target, PathFromHome(home, target)) + '\n';
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail(1, QStringLiteral("cannot write the answer"));
}
