/*
 * Collects the command line's changes to the map as optional values, then lays them over the
 * settings. The Set methods check a value before they store it, so a refused one leaves the
 * earlier state as it was. Targets of --path are kept as text until ResolvePaths turns them into
 * positions. That must run after the options are read, while ApplyTo needs nothing but the stored
 * texts and map type.
 */
#include "cli/MapOverrides.h"

#include "cli/Messages.h"
#include "cli/TargetList.h"
#include "cli/TargetResolver.h"
#include "geo/MapFrame.h"
#include "settings/MapSettings.h"
#include "text/CoordinateText.h"
#include "text/PlaceText.h"

namespace {

std::optional<LatLon> ReadPlace(const char* option, std::string_view text, QString& error) {
    std::string why;
    const auto place = ParsePlace(text, why);
    if (!place) {
        error = QStringLiteral("%1 %2: %3")
                    .arg(QLatin1String(option), ShownValue(text), QString::fromStdString(why));
    }
    return place;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// Home as the settings keep it: the texts as typed, or a locator's centre
// written as coordinate text. The place as typed names it too, unless
// --name does: the name world.loc gives belongs to its own home.
bool MapOverrides::SetHome(std::string_view text, QString& error) {
    const auto place = ReadPlace("--home", text, error);
    if (!place) return false;
    const auto typed = SplitCoordinates(text);
    // Coordinates keep the user's spelling: "40.5, -75.25" is stored as "40.5" and "-75.25". A
    // locator has no such halves, so its centre is formatted instead.
    const std::string latitude =
        typed ? std::string(Trimmed(typed->latitude)) : FormatLatitude(place->latDeg);
    const std::string longitude =
        typed ? std::string(Trimmed(typed->longitude)) : FormatLongitude(place->lonDeg);
    // The sizes are one above the longest text allowed, hence >= and the "- 1" in the message.
    if (latitude.size() >= MapSettings::kLatitudeSize ||
        longitude.size() >= MapSettings::kLongitudeSize) {
        error = QStringLiteral("--home %1: a coordinate has at most %2 characters")
                    .arg(ShownValue(text))
                    .arg(MapSettings::kLatitudeSize - 1);
        return false;
    }
    latitudeText = latitude;
    longitudeText = longitude;
    homeName = std::string(Trimmed(text));
    return true;
}

bool MapOverrides::SetName(std::string_view text, QString& error) {
    if (text.size() >= MapSettings::kLocationSize) {
        error = QStringLiteral("--name takes at most %1 bytes, not %2")
                    .arg(MapSettings::kLocationSize - 1)
                    .arg(text.size());
        return false;
    }
    name = std::string(text);
    return true;
}

bool MapOverrides::SetRadius(std::string_view text, QString& error) {
    const std::string_view typed = Trimmed(text);
    bool ok = false;
    const double radiusKm =
        QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())).toDouble(&ok);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!ok || !(radiusKm > 0 && radiusKm <= kMaxRadiusKm) ||
        typed.size() >= MapSettings::kRadiusSize) {
        error = QStringLiteral("--radius wants km above 0 and up to %1, not %2")
                    .arg(kMaxRadiusKm)
                    .arg(ShownValue(text));
        return false;
    }
    radiusText = std::string(typed);
    return true;
}

bool MapOverrides::SetMapType(int type, QString& error) {
    // The same type given twice is accepted; a different one is an error.
    if (mapType && *mapType != type) {
        error = QStringLiteral("give --plate or --great-circle, not both");
        return false;
    }
    mapType = type;
    return true;
}

bool MapOverrides::AddPath(std::string_view text, QString& error) {
    // The order matters: ReadPlace runs last, so its error is set just for text that is neither a
    // list nor a callsign.
    if (!TargetListPath(text) && !ReadsAsCallsign(text) && !ReadPlace("--path", text, error))
        return false;
    pathTargets.emplace_back(text);
    return true;
}

bool MapOverrides::ResolvePaths(TargetResolver& resolver, QString& error, int& status) {
    // Starts afresh, so a second call does not add the same paths again.
    paths.clear();
    // One path past the most is enough to refuse: a long list is not read on.
    const auto add = [this](const Target& target) {
        paths.push_back(target.position);
        return paths.size() <= kMaxPaths;
    };
    for (const std::string& text : pathTargets) {
        if (const auto listPath = TargetListPath(text)) {
            TargetList list;
            // Open reports no status of its own, so 1 for an unreadable file is set beforehand;
            // ReadEach can change it.
            status = 1;
            if (!list.Open(*listPath, error) || !list.ReadEach(resolver, add, error, status))
                return false;
        } else {
            const auto target = resolver.Resolve(text, error, status);
            if (!target) return false;
            add(*target);
        }
        // Tested after each target or list. With 999 paths held, a list's second target makes
        // 1001, `add` answers false and the run is refused here.
        if (paths.size() > kMaxPaths) {
            error = QStringLiteral("--path: more than %1 paths").arg(kMaxPaths);
            status = 2;
            return false;
        }
    }
    return true;
}

void MapOverrides::ApplyTo(MapSettings& settings) const {
    if (latitudeText) MapSettings::SetText(settings.m_szLatitude, *latitudeText);
    if (longitudeText) MapSettings::SetText(settings.m_szLongitude, *longitudeText);
    // --name wins over --home's text in whichever order they were given.
    if (name || homeName) MapSettings::SetText(settings.m_szLocation, name ? *name : *homeName);
    if (radiusText) MapSettings::SetText(settings.m_szRadius, *radiusText);
    if (mapType) settings.m_nMapType = *mapType;
}
