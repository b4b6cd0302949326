#include "cli/TargetQuery.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/DataFiles.h"
#include "cli/Messages.h"
#include "files/FileAccess.h"
#include "geo/HomePath.h"
#include "settings/MapSettings.h"
#include "text/CoordinateText.h"
#include "text/PathText.h"
#include "text/PlaceText.h"

std::optional<LatLon> HomeOfSettings(const std::string& settingsPath, const MapOverrides& overrides,
                                     QString& error) {
    MapSettings settings;
    if (!LoadSettings(settingsPath, settings, error)) return std::nullopt;
    overrides.ApplyTo(settings);
    LatLon home;
    ParseLatLon(settings.m_szLatitude, settings.m_szLongitude, home.latDeg, home.lonDeg);
    if (IsOnEarth(home)) return home;
    error = QStringLiteral("home %1, %2 lies off the earth")
                .arg(QString::fromLocal8Bit(settings.m_szLatitude),
                     QString::fromLocal8Bit(settings.m_szLongitude));
    return std::nullopt;
}

int WriteAnswer(const std::string& answer) {
    // Straight to the descriptor, every write checked: an answer cut short by
    // a full disk or a reader that went away must not end as a success.
    int writeError = std::fflush(stdout) == 0 ? 0 : errno;
    if (writeError == 0) WriteAll(STDOUT_FILENO, answer.data(), answer.size(), writeError);
    if (writeError == 0) return 0;
    return Fail(1, QStringLiteral("cannot write the answer: %1")
                       .arg(QString::fromLocal8Bit(SystemErrorText(writeError))));
}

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

    QString error;
    const auto home = HomeOfSettings(query.settingsPath, query.overrides, error);
    if (!home) return Fail(1, error);

    std::string lines;
    for (const LatLon& target : targets)
        lines += TargetLine(target, PathFromHome(*home, target)) + '\n';
    return WriteAnswer(lines);
}
