/*
 * Builds the output lines for resolved targets. RowLine and HeaderLine settle Plain themselves and
 * pass TSV and CSV to Joined, which escapes each field and adds separators and the line end.
 * RowFields and RowColumnNames are parallel lists, so a column added, dropped or moved in one
 * needs the same change in the other.
 */
#include "cli/TargetRows.h"

#include <algorithm>

#include "geo/MagneticDeclination.h"
#include "geo/Maidenhead.h"
#include "text/PathText.h"

namespace {

// A field without special characters comes back unchanged, blanks included. One such as 5" mast
// becomes "5"" mast".
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Works on its own copy and swaps character for character, so the length stays the same and a
// field can neither start a new column nor a new line.
std::string TsvField(std::string field) {
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return field;
}

// Tells only CSV from the rest, so callers deal with Plain before they come here.
std::string Joined(RowFormat format, const std::vector<std::string>& fields) {
    const bool csv = format == RowFormat::Csv;
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator depends on position, not content, so empty fields keep their columns: a,
        // nothing, b gives "a,,b" in CSV.
        if (i > 0) line += csv ? ',' : '\t';
        line += csv ? CsvField(fields[i]) : TsvField(fields[i]);
    }
    return line + (csv ? "\r\n" : "\n");
}

}  // namespace

// The match is exact and case-sensitive: "CSV" gives none, and so does "plain", which has no name
// here.
std::optional<RowFormat> RowFormatNamed(std::string_view name) {
    if (name == "tsv") return RowFormat::Tsv;
    if (name == "csv") return RowFormat::Csv;
    return std::nullopt;
}

std::vector<std::string> RowColumnNames(bool magnetic) {
    std::vector<std::string> names = {"target", "label",  "lat",       "lon",     "locator",
                                      "sp",     "lp",     "sp_dist",   "lp_dist", "unit",
                                      "entity", "prefix", "continent", "cq",      "itu"};
    if (magnetic) names.insert(names.end(), {"decl", "msp", "mlp"});
    return names;
}

std::vector<std::string> RowFields(const Target& target, const HomePath& path,
                                   const PathTextStyle& style) {
    const DistanceUnit unit = style.unit;
    // Kilometres in one unit, hence the divisions below: with a unit of 1.609344 km, 1000 km is
    // written as 621.4.
    const double kmPerUnit = KmPerUnit(unit);
    std::vector<std::string> fields = {target.text,
                                       target.label,
                                       Printed(6, target.position.latDeg),
                                       Printed(6, target.position.lonDeg),
                                       LocatorOf(target.position),
                                       Bearing(path.shortBearingDeg),
                                       Bearing(path.longBearingDeg),
                                       Printed(1, path.shortKm / kmPerUnit),
                                       Printed(1, path.longKm / kmPerUnit),
                                       std::string(UnitName(unit))};
    // `entity` points into the resolver's country file, which must still exist here. Continent and
    // zones are taken from the match, not from the entity.
    if (target.dxcc) {
        const DxccMatch& match = *target.dxcc;
        fields.insert(fields.end(), {match.entity->name, match.entity->prefix, match.continent,
                                     std::to_string(match.cqZone), std::to_string(match.ituZone)});
    } else {
        // Five empty strings stand for entity, prefix, continent, cq and itu. Without them the
        // declination would slide from the 16th column to the 11th.
        fields.resize(fields.size() + 5);
    }
    // Here the style decides on the last three columns, in the header the `magnetic` flag does:
    // the caller must keep the two in agreement or the header will not fit the rows.
    if (const auto declinationDeg = style.declinationDeg) {
        fields.insert(fields.end(),
                      {Printed(2, *declinationDeg),
                       Bearing(MagneticBearing(path.shortBearingDeg, *declinationDeg)),
                       Bearing(MagneticBearing(path.longBearingDeg, *declinationDeg))});
    }
    return fields;
}

std::string HeaderLine(RowFormat format, bool magnetic) {
    return format == RowFormat::Plain ? std::string() : Joined(format, RowColumnNames(magnetic));
}

std::string RowLine(RowFormat format, const Target& target, const HomePath& path,
                    const PathTextStyle& style) {
    // Only the position goes to TargetLine, so the target's text, label and entity do not appear
    // in a plain row.
    if (format == RowFormat::Plain) return TargetLine(target.position, path, style) + '\n';
    return Joined(format, RowFields(target, path, style));
}
