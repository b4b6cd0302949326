#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class MapView;
class QPrinter;
struct TableChoice;

// The printer, driver and port of a command-line "print to" (-pt). A port
// that names a file (a path, or *.pdf) gets the page as PDF.
struct PrintTarget {
    QString printer;
    QString driver;
    QString port;
};

// The lines of the bearing table `table` for the view's home, unit and
// magnetic bearings; none for no table. False with one line in `error`
// when its list or the country file cannot be read.
bool ReadPrintedTable(const MapView& view, const TableChoice& table,
                      std::vector<std::string>& lines, QString& error);

// Each print below prints the view's bearing table (MapView::PrintedTable)
// with the map: beside it on a landscape page, else on the pages after
// it. A table that cannot be read prints nothing and says why.

// Print: the print dialog, then the map on the printer it chose, with the
// status box naming `document` and offering Cancel. "Print to file" writes
// the file whole or not at all, as a file port does, and says why it could
// not.
void PrintWithDialog(MapView& view, QPrinter& printer, const QString& document);

// Print Preview: Qt's preview of the page Print prints, drawn by the same
// pass on the printer chosen so far; its own Print button prints it.
void PreviewPrint(MapView& view, QPrinter& printer);

// A command-line print: the map on `target`, or on the default printer,
// without a dialog or status box. False when it failed (and said why).
bool PrintWithoutDialog(MapView& view, QPrinter& printer, const std::optional<PrintTarget>& target);
