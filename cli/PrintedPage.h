#pragma once

class QPagedPaintDevice;

// A printed map page is laid out alike by the window's printer and by a PDF
// of --render: the margins below on every side, the map and its caption
// fitted inside them by the drawing pass. Most printers cannot reach the
// outer 3 to 5 mm of the paper, where a page drawn to its edges loses the
// outer bearing labels and the caption's last line.

// The margin kept on every side, in points: 10, Qt's own for a printer
// that names none (3.5 mm).
constexpr double kPrintedPageMarginPt = 10;

// Gives `page` (a QPrinter, a QPdfWriter) the margins of a map page, on
// whatever paper and orientation it has. A printer that cannot print that
// close to the edge keeps its own, wider ones.
void SetPrintedPageMargins(QPagedPaintDevice& page);
