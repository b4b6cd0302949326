#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceContext.h"
#include "geo/DistanceUnit.h"

// The printed table of beam headings that goes with a map page: a row for
// each target of a list, or each DXCC entity, with its bearings and
// distance from home. Its lines are text in columns of fixed width, drawn
// in a monospace face so that they align on every device, and read back
// as they are (pdftotext -layout).

struct BearingTableRow {
    std::string name;    // the list's label, else the target as given or the entity's prefix
    std::string entity;  // empty when unknown
    std::string locator;
    double shortBearingDeg = 0;
    double longBearingDeg = 0;
    double shortKm = 0;
    int cqZone = 0;  // 0: unknown
    int ituZone = 0;
};

enum class TableOrder { Bearing, Name };

struct BearingTable {
    std::vector<BearingTableRow> rows;
    DistanceUnit unit = DistanceUnit::Km;
    TableOrder order = TableOrder::Bearing;
    // With magnetic bearings: the declination at home, degrees east.
    std::optional<double> declinationDeg = std::nullopt;
};

// The rows in the table's order: by short-path bearing (what lies in the
// beam, turning clockwise from north), or by name; ties by name, then
// entity.
void SortBearingTable(BearingTable& table);

// The table as lines of text: a header, then one line a row, in the order
// the rows are in:
//   "Name         Entity                   Locator     SP     LP     km  CQ ITU"
//   "9H           Malta                    JM75fv   169.4  349.4 1381.7  15  28"
// and with magnetic bearings one more column, "MSP", the magnetic
// short-path bearing. Names and entities too long are cut to their column,
// by characters.
std::vector<std::string> BearingTableLines(const BearingTable& table);

// The font height of the table on a page of `shortSide` device units, in
// device units: about 6.5 points whatever the resolution.
int BearingTableFontHeight(int shortSide);

// How much of a page's width the table of `lines` (BearingTableLines)
// takes beside a map, in device units, its gap included: for a monospace
// face whose advance is 0.6 of its height, with a little to spare.
int BearingTableReservedWidth(int fontHeight, const std::vector<std::string>& lines);

// Where a table goes on a printed page of `pageWidth` x `pageHeight`
// device units: beside the map, which then takes the page's left
// `mapWidth`, when the map keeps three quarters of the page's height (a
// landscape page); otherwise `besideMap` is empty, the map takes the whole
// width and the table follows it on further pages. No lines: the whole
// page is the map's.
struct BearingTablePlace {
    int fontHeight = 0;
    int mapWidth = 0;
    CRect besideMap;
};
BearingTablePlace PlaceBearingTable(const std::vector<std::string>& lines, int pageWidth,
                                    int pageHeight);

// Draws `lines` in a monospace face `fontHeight` device units high: first
// into `firstBox` (beside the map; an empty box draws nothing there), then
// on as many further pages of `pageWidth` x `pageHeight` as the rest needs,
// each begun with StartPage and headed by the table's header line. Stops
// when the device has no further page.
void DrawBearingTable(CDC& dc, const std::vector<std::string>& lines, const CRect& firstBox,
                      int pageWidth, int pageHeight, int fontHeight);
