#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "geo/LatLon.h"
#include "render/BearingTable.h"

// What `--table SOURCE` prints beside a map: SOURCE "dxcc" for every DXCC
// entity of the country file (not those of the WAE list alone), named by
// their main prefix; any other SOURCE is a target list (see TargetList),
// its rows named by their label, else by the target as written.
struct BearingTableSource {
    std::string source;
    std::string countryFilePath;  // --cty; empty: the one CountryFilePath finds
    TableOrder order = TableOrder::Bearing;
    DistanceUnit unit = DistanceUnit::Km;
    std::optional<double> declinationDeg =
        std::nullopt;  // with magnetic bearings: at home, degrees east
};

// The table's lines (see BearingTableLines), sorted, with bearings and
// distances from `home`. False with one line in `error` for a list or a
// country file that cannot be read, or a bad line of the list.
bool ReadBearingTableLines(const BearingTableSource& source, LatLon home,
                           std::vector<std::string>& lines, QString& error);
