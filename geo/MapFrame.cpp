#include "geo/MapFrame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geo/GreatCircle.h"
#include "geo/MapRequest.h"

int TruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

// Device offsets are kept within +/-2^30 so that adding a centre to them
// can never overflow an int.
int TruncateOffset(double value) {
    constexpr int kLimit = 1 << 30;
    return std::clamp(TruncateToInt(value), -kLimit, kLimit);
}

}  // namespace

void MapFrame::SetupMapFrame(const MapRequest& request, bool isPrinting, int horzRes, int vertRes,
                             int clientRight, int clientBottom) {
    m_dHomeLat = request.homeLatDeg;
    m_dHomeLon = request.homeLonDeg;

    const double rawRadiusKm = request.radiusKm;
    double radiusKm = rawRadiusKm >= kRadiusFloorKm ? rawRadiusKm : kRadiusFloorKm;
    radiusKm = std::min(radiusKm, kMaxRadiusKm);
    m_dRadiusMiles = radiusKm / kKmPerStatuteMile;

    m_dHalfSpan = (rawRadiusKm < kPlateZoomMinKm || rawRadiusKm > kPlateZoomMaxKm)
                      ? 180
                      : m_dRadiusMiles / kStatuteMilesPerDegree;
    m_dGridStep = (rawRadiusKm >= kCoarseGridFromKm || radiusKm == kRadiusFloorKm) ? 10 : 5;
    m_rings = RangeRingsFor(request, radiusKm, m_dRadiusMiles * kKmPerStatuteMile);
    m_dRingStepKm = m_rings.stepKm;

    m_nDeviceWidth = horzRes;
    m_nDeviceHeight = vertRes;
    if (isPrinting) {
        m_nCenterX = m_nDeviceWidth / 2;
        m_nCenterY = m_nDeviceHeight / 2;
        m_nPrintOffset = TruncateToInt(m_nDeviceHeight * kPrintOffsetPageFraction);
        m_nShortSide = std::min(m_nDeviceWidth, m_nDeviceHeight);
    } else {
        m_nCenterX = clientRight / 2;
        m_nCenterY = clientBottom / 2;
        m_nPrintOffset = 0;
        m_nShortSide = std::min(clientRight, clientBottom);
    }

    if (request.mapType == MapType::Plate) {
        m_nCenterY = m_nCenterX / 2;
        m_nPlotRadius = m_nCenterX;
    } else {
        // The square at the top left whose side is the shorter side.
        m_nPlotRadius = std::min(m_nCenterX, m_nCenterY);
        m_nCenterX = m_nPlotRadius;
        m_nCenterY = m_nPlotRadius;
    }
}

bool MapFrame::PageHoldsLayout(const MapRequest& request, int captionHeight) const {
    // The plate, twice as wide as high, starts at the top and has no caption.
    if (request.mapType == MapType::Plate) return 2 * m_nCenterY <= m_nDeviceHeight;
    return 2 * m_nCenterY <= m_nDeviceHeight - m_nPrintOffset - captionHeight;
}

void MapFrame::FitPrintedPage(const MapRequest& request, int captionHeight) {
    if (PageHoldsLayout(request, captionHeight)) return;
    if (request.mapType == MapType::Plate) {
        m_nCenterY = m_nDeviceHeight / 2;
        m_nCenterX = 2 * m_nCenterY;
        m_nPlotRadius = m_nCenterX;
        return;
    }
    const int roomBelowOffset = m_nDeviceHeight - m_nPrintOffset - captionHeight;
    m_nPlotRadius = std::max(std::min(m_nDeviceWidth, roomBelowOffset) / 2, 0);
    m_nCenterX = m_nDeviceWidth / 2;
    m_nCenterY = m_nPlotRadius;
}

void MapFrame::ReserveLabelMargin(int labelUnit) {
    const int band = 3 * labelUnit;
    m_nPlotRadius = m_nPlotRadius - band;
    m_dLabelMargin = m_nPlotRadius == 0 ? 0 : band * m_dRadiusMiles / 2 / m_nPlotRadius;
}

void MapFrame::ProjectGreatCircle(double bearingDeg, double miles, int& x, int& y) const {
    const double angle = (bearingDeg + 90) * kPi / 180;
    const double scale = -(miles / m_dRadiusMiles) * m_nPlotRadius;
    x = TruncateOffset(scale * std::cos(angle)) + m_nCenterX;
    y = TruncateOffset(scale * std::sin(angle)) + m_nCenterY + m_nPrintOffset;
}

void MapFrame::ProjectPlate(double lonDeg, double latDeg, int& x, int& y) const {
    x = TruncateOffset(m_nCenterX + m_nCenterX * (lonDeg / m_dHalfSpan));
    y = TruncateOffset(m_nCenterY - m_nCenterY * (latDeg / (m_dHalfSpan / 2)));
}
