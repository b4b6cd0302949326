/*
 * Gathers what a query needs and puts out its answer. Targets and home are read first and the
 * answer is written last, so bad input leaves stdout untouched. LoadHome hands its error back as
 * text for the caller to print, while ReadTargets and WriteAnswer print their own line on stderr.
 */
#include "cli/QueryAnswer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/DataFiles.h"
#include "cli/Messages.h"
#include "files/FileAccess.h"
#include "settings/MapSettings.h"
#include "text/CoordinateText.h"
#include "text/PlaceText.h"

std::optional<std::vector<LatLon>> ReadTargets(const QStringList& texts) {
    std::vector<LatLon> targets;
    for (const QString& text : texts) {
        std::string why;
        const auto target = ParsePlace(text.toStdString(), why);
        if (!target) {
            Fail(2, QStringLiteral("bad target %1: %2")
                        .arg(ShownValue(text.toStdString()), QString::fromStdString(why)));
            return std::nullopt;
        }
        targets.push_back(*target);
    }
    return targets;
}

bool LoadHome(const std::string& settingsPath, const MapOverrides& overrides, LatLon& home,
              bool& builtInHome, QString& error) {
    MapSettings settings;
    SettingsOrigin origin;
    if (!LoadSettings(settingsPath, settings, error, origin)) return false;
    // A home override is recognised by its latitude text alone. Once settings come from anywhere
    // but the defaults, this stays false.
    builtInHome = origin == SettingsOrigin::Defaults && !overrides.latitudeText;
    overrides.ApplyTo(settings);
    ParseLatLon(settings.m_szLatitude, settings.m_szLongitude, home.latDeg, home.lonDeg);
    if (!IsOnEarth(home)) {
        error = QStringLiteral("home %1, %2 lies off the earth")
                    .arg(QString::fromLocal8Bit(settings.m_szLatitude),
                         QString::fromLocal8Bit(settings.m_szLongitude));
        return false;
    }
    return true;
}

void SayBuiltInHome() {
    // Status 0 because this is a notice: the line goes to stderr and the query still succeeds.
    Fail(0, QStringLiteral("no world.loc found: the headings are from the built-in default "
                           "home, %1; give yours with --home LOCATOR|LAT,LON or save it in "
                           "the window's Location dialog")
                .arg(QLatin1String(DefaultHome::kLocation)));
}

int WriteAnswer(const std::string& lines) {
    // Text still held by stdio must go out first, since WriteAll writes past that buffer. When
    // this flush fails, nothing more is written and its errno is the one reported.
    int writeError = std::fflush(stdout) == 0 ? 0 : errno;
    if (writeError == 0) WriteAll(STDOUT_FILENO, lines.data(), lines.size(), writeError);
    if (writeError != 0) {
        return Fail(1, QStringLiteral("cannot write the answer: %1")
                           .arg(QString::fromLocal8Bit(SystemErrorText(writeError))));
    }
    return 0;
}
