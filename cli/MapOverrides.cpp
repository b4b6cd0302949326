#include "cli/MapOverrides.h"

#include "geo/MapFrame.h"
#include "settings/CoordinateText.h"
#include "settings/MapSettings.h"
#include "settings/PlaceText.h"

namespace {

const QString kHome = QStringLiteral("--home");
const QString kName = QStringLiteral("--name");
const QString kRadius = QStringLiteral("--radius");
const QString kPlate = QStringLiteral("--plate");
const QString kGreatCircle = QStringLiteral("--great-circle");
const QString kPath = QStringLiteral("--path");

std::optional<LatLon> ReadPlace(const QString& option, const QString& text, QString& error) {
    std::string why;
    const auto place = ParsePlace(text.toStdString(), why);
    if (!place) {
        error = QStringLiteral("%1 %2: %3").arg(option, text, QString::fromStdString(why));
    }
    return place;
}

// Home as the settings keep it: the texts as typed, or a locator's centre
// written as coordinate text.
bool SetHome(const QString& text, MapOverrides& overrides, QString& error) {
    const auto place = ReadPlace(kHome, text, error);
    if (!place) return false;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const std::string latitude =
        comma < 0 ? FormatLatitude(place->latDeg) : text.left(comma).trimmed().toStdString();
    const std::string longitude =
        comma < 0 ? FormatLongitude(place->lonDeg) : text.mid(comma + 1).trimmed().toStdString();
    if (latitude.size() >= MapSettings::kLatitudeSize ||
        longitude.size() >= MapSettings::kLongitudeSize) {
        error = QStringLiteral("--home %1: a coordinate has at most %2 characters")
                    .arg(text)
                    .arg(MapSettings::kLatitudeSize - 1);
        return false;
    }
    overrides.latitudeText = latitude;
    overrides.longitudeText = longitude;
    return true;
}

bool SetName(const QString& text, MapOverrides& overrides, QString& error) {
    const std::string name = text.toStdString();
    if (name.size() >= MapSettings::kLocationSize) {
        error = QStringLiteral("--name takes at most %1 bytes, not %2")
                    .arg(MapSettings::kLocationSize - 1)
                    .arg(name.size());
        return false;
    }
    overrides.name = name;
    return true;
}

bool SetRadius(const QString& text, MapOverrides& overrides, QString& error) {
    bool ok = false;
    const double radiusKm = text.trimmed().toDouble(&ok);
    const std::string typed = text.trimmed().toStdString();
    if (!ok || !(radiusKm > 0 && radiusKm <= kMaxRadiusKm) ||
        typed.size() >= MapSettings::kRadiusSize) {
        error = QStringLiteral("--radius wants km above 0 and up to %1, not %2")
                    .arg(kMaxRadiusKm)
                    .arg(text);
        return false;
    }
    overrides.radiusText = typed;
    return true;
}

bool SetMapType(int mapType, MapOverrides& overrides, QString& error) {
    if (overrides.mapType && *overrides.mapType != mapType) {
        error = QStringLiteral("give --plate or --great-circle, not both");
        return false;
    }
    overrides.mapType = mapType;
    return true;
}

}  // namespace

void MapOverrides::ApplyTo(MapSettings& settings) const {
    if (latitudeText) MapSettings::SetText(settings.m_szLatitude, *latitudeText);
    if (longitudeText) MapSettings::SetText(settings.m_szLongitude, *longitudeText);
    if (name) MapSettings::SetText(settings.m_szLocation, *name);
    if (radiusText) MapSettings::SetText(settings.m_szRadius, *radiusText);
    if (mapType) settings.m_nMapType = *mapType;
}

bool IsMapOption(const QString& option) {
    return option == kHome || option == kName || option == kRadius || option == kPlate ||
           option == kGreatCircle || option == kPath;
}

bool TakeMapOption(const QStringList& arguments, int& i, MapOverrides& overrides, QString& error) {
    const QString& option = arguments[i];
    if (option == kPlate) return SetMapType(MAPTYPE_MERCATOR, overrides, error);
    if (option == kGreatCircle) return SetMapType(MAPTYPE_GREATCIRCLE, overrides, error);
    if (i + 1 >= arguments.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    const QString& value = arguments[++i];
    if (option == kHome) return SetHome(value, overrides, error);
    if (option == kName) return SetName(value, overrides, error);
    if (option == kRadius) return SetRadius(value, overrides, error);
    const auto target = ReadPlace(kPath, value, error);
    if (target) overrides.paths.push_back(*target);
    return target.has_value();
}
