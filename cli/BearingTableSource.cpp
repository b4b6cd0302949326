#include "cli/BearingTableSource.h"

#include "cli/TargetList.h"
#include "geo/HomePath.h"
#include "geo/Maidenhead.h"

namespace {

BearingTableRow RowTo(LatLon home, LatLon position, std::string name, const DxccMatch* dxcc) {
    const HomePath path = PathFromHome(home, position);
    BearingTableRow row;
    row.name = std::move(name);
    row.locator = LocatorOf(position);
    row.shortBearingDeg = path.shortBearingDeg;
    row.longBearingDeg = path.longBearingDeg;
    row.shortKm = path.shortKm;
    if (dxcc != nullptr) {
        row.entity = dxcc->entity->name;
        row.cqZone = dxcc->cqZone;
        row.ituZone = dxcc->ituZone;
    }
    return row;
}

// The table looks no call up: the file's thousands of prefixes are passed
// over.
bool ReadEntities(const std::string& countryFilePath, LatLon home, BearingTable& table,
                  QString& error) {
    const auto countries =
        ReadCountryFile(CountryFilePath(countryFilePath), CountryFile::Extent::EntitiesOnly, error);
    if (!countries) return false;
    for (const DxccEntity& entity : countries->Entities()) {
        if (entity.waeOnly) continue;
        const DxccMatch match{&entity,       entity.prefix,  entity.continent,
                              entity.cqZone, entity.ituZone, entity.position};
        table.rows.push_back(RowTo(home, entity.position, entity.prefix, &match));
    }
    return true;
}

bool ReadList(const std::string& path, const std::string& countryFilePath, LatLon home,
              BearingTable& table, QString& error) {
    TargetResolver resolver(countryFilePath);
    TargetList list;
    if (!list.Open(path, error)) return false;
    int status = 0;
    return list.ReadEach(
        resolver,
        [&](const Target& target) {
            table.rows.push_back(RowTo(home, target.position,
                                       target.label.empty() ? target.text : target.label,
                                       target.dxcc ? &*target.dxcc : nullptr));
            return true;
        },
        error, status);
}

}  // namespace

bool ReadBearingTableLines(const BearingTableSource& source, LatLon home,
                           std::vector<std::string>& lines, QString& error) {
    BearingTable table;
    table.order = source.order;
    table.unit = source.unit;
    table.declinationDeg = source.declinationDeg;
    const bool read = source.source == "dxcc"
                          ? ReadEntities(source.countryFilePath, home, table, error)
                          : ReadList(source.source, source.countryFilePath, home, table, error);
    if (!read) return false;
    SortBearingTable(table);
    lines = BearingTableLines(table);
    return true;
}
