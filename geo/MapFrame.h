#pragma once

#include "geo/RangeRings.h"

struct MapRequest;

// The drawing geometry of one pass: where the map sits on the device and how
// positions become device points. Device points are integer x/y in device
// units, y downwards; every conversion from floating point truncates toward
// zero, and every halving of an integer is integer division.
struct MapFrame {
    double m_dHomeLat = 0;      // signed degrees, north positive
    double m_dHomeLon = 0;      // signed degrees, east positive
    double m_dRadiusMiles = 0;  // map radius, statute miles
    double m_dHalfSpan = 0;     // plate half-span, degrees of longitude
    double m_dGridStep = 0;     // plate graticule step, degrees: 5 or 10
    double m_dRingStepKm = 0;   // range ring spacing, km
    int m_nDeviceWidth = 0;     // HORZRES
    int m_nDeviceHeight = 0;    // VERTRES
    int m_nShortSide = 0;       // shorter side of the page or client area
    int m_nCenterX = 0;
    int m_nCenterY = 0;         // without the print offset
    int m_nPlotRadius = 0;      // device distance of a point at the map radius
    int m_nPrintOffset = 0;     // added to every great-circle y when printing
    double m_dLabelMargin = 0;  // miles beyond the map radius of the bearing labels
    RangeRings m_rings;         // m_dRingStepKm apart, in the unit the user reads

    // Fills every field but the label margin from the request and the
    // device: whether it prints, its HORZRES and VERTRES, and the view's
    // client area (its right and bottom). The plot radius is provisional
    // until ReserveLabelMargin.
    //
    // The requested radius is floored at 100 km and capped at kMaxRadiusKm,
    // so that no radius (not infinity or NaN either) gives a non-finite
    // frame or an unbounded number of range rings.
    void SetupMapFrame(const MapRequest& request, bool isPrinting, int horzRes, int vertRes,
                       int clientRight, int clientBottom);

    // For a printed page, between SetupMapFrame and ReserveLabelMargin:
    // fits the map, its bearing labels and, below it, the caption block of
    // `captionHeight` device units (from the bottom of the map's square to
    // the end of the caption; 0 without one) inside the page. A page that
    // holds the layout SetupMapFrame made (portrait paper) keeps that frame
    // untouched. On one that does not (landscape, or paper nearly square)
    // the great-circle map shrinks until it all fits and stands in the
    // middle of the page's width; the plate, which starts at the top, shrinks
    // only where it would be taller than the page.
    void FitPrintedPage(const MapRequest& request, int captionHeight);

    // Whether the page holds the layout SetupMapFrame made, with a caption
    // block of `captionHeight` below the map: FitPrintedPage leaves such a
    // frame as it is.
    bool PageHoldsLayout(const MapRequest& request, int captionHeight) const;

    // Keeps a band of three label units (device units) round the map for the
    // bearing labels. A plot radius that reaches 0 gets a label margin of 0;
    // a negative one mirrors the map through its centre.
    void ReserveLabelMargin(int labelUnit);

    // Bearing in degrees clockwise from north and distance in statute miles
    // to a device point: north up, the map radius on the plot radius.
    void ProjectGreatCircle(double bearingDeg, double miles, int& x, int& y) const;

    // Longitude and latitude in degrees to a device point on the plate, which
    // is centred on (0, 0) and spans +/-m_dHalfSpan by +/-m_dHalfSpan/2.
    void ProjectPlate(double lonDeg, double latDeg, int& x, int& y) const;
};

constexpr double kRadiusFloorKm = 100;
constexpr double kMaxRadiusKm = 100000;  // five times round the earth
constexpr double kPlateZoomMinKm = 1;
constexpr double kPlateZoomMaxKm = 14000;
constexpr double kCoarseGridFromKm = 3000;
constexpr double kPrintOffsetPageFraction = 0.04;

// Truncates toward zero like a C cast, for every double: values beyond the
// int range saturate and NaN gives 0, so that no input can make a device
// coordinate undefined.
int TruncateToInt(double value);
