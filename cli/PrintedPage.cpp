/*
 * Applies one shared margin to all four sides of a paged device.
 */
#include "cli/PrintedPage.h"

#include <QMarginsF>
#include <QPagedPaintDevice>

void SetPrintedPageMargins(QPagedPaintDevice& page) {
    const QMarginsF margins(kPrintedPageMarginPt, kPrintedPageMarginPt, kPrintedPageMarginPt,
                            kPrintedPageMarginPt);
    // Point matches the constant's unit.
    page.setPageMargins(margins, QPageLayout::Point);
}
