/*
 * Builds what one drawing pass needs from the stored settings: a request with the numbers and a
 * caption with the texts. The grey line and the magnetic bearings are optional additions made
 * afterwards, each changing request and caption together so that the map and its caption agree.
 */
#include "settings/MapRequestFromSettings.h"

#include "settings/MapSettings.h"
#include "text/CoordinateText.h"
#include "text/DecimalText.h"
#include "text/InstantText.h"
#include "text/PathText.h"

MapRequest MapRequestFromSettings(const MapSettings& settings) {
    MapRequest request;
    ParseLatLon(settings.m_szLatitude, settings.m_szLongitude, request.homeLatDeg,
                request.homeLonDeg);
    request.radiusKm = ReadDecimalPrefix(settings.m_szRadius);
    request.mapType =
        settings.m_nMapType == MAPTYPE_MERCATOR ? MapType::Plate : MapType::GreatCircle;
    request.continents = settings.m_bContinents != 0;
    request.lakes = settings.m_bLakes != 0;
    request.borders = settings.m_bBorders != 0;
    request.degrees = settings.m_bDegrees != 0;
    request.thickLines = settings.m_bThickLines != 0;
    request.redLettering = settings.m_bRedLettering != 0;
    return request;
}

Caption CaptionFromSettings(const MapSettings& settings) {
    // The coordinates are shown as typed, not as the numbers parsed for the request, so both read
    // the same settings fields separately.
    return {settings.m_szLocation, settings.m_szLatitude, settings.m_szLongitude, {}, {}};
}

void AddGreyLine(std::int64_t sunUtcSeconds, MapRequest& request, Caption& caption,
                 std::string& sunLine) {
    request.greyLine = true;
    request.sunUtcSeconds = sunUtcSeconds;
    // The line is built in the caller's string before the caption is set from it; that string
    // should not change while the caption is in use.
    sunLine = "Sun: " + InstantCaptionText(sunUtcSeconds);
    caption.sun = sunLine;
}

void AddMagnetic(double declinationDeg, std::int64_t utcSeconds, MapRequest& request,
                 Caption& caption, std::string& magneticLine) {
    // The declination comes ready from the caller. The time only dates the caption, so it must be
    // the instant the declination was worked out for.
    request.declinationDeg = declinationDeg;
    magneticLine =
        DeclinationText(declinationDeg) + " (WMM2025, " + InstantDateText(utcSeconds) + ")";
    caption.magnetic = magneticLine;
}
