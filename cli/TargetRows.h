#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/TargetResolver.h"
#include "geo/DistanceUnit.h"
#include "geo/HomePath.h"
#include "text/PathText.h"

// The rows --to writes for its targets. Plain is the seven tab-separated
// columns of TargetLine, with no header. TSV and CSV begin with a header
// line naming the columns (RowColumnNames), for spreadsheets and logging
// programs; a field that is unknown (a locator target has no entity) is
// empty. TSV has no quoting: a tab in a label is written as a blank. CSV
// follows RFC 4180: CR LF line ends, and a field holding a comma, a quote,
// a CR or an LF is quoted with its quotes doubled.
enum class RowFormat { Plain, Tsv, Csv };

// "tsv" or "csv"; none for any other name.
std::optional<RowFormat> RowFormatNamed(std::string_view name);

// The columns of TSV and CSV, in order:
// target,label,lat,lon,locator,sp,lp,sp_dist,lp_dist,unit,entity,prefix,continent,cq,itu
// and with magnetic bearings decl,msp,mlp: the declination at home (two
// decimals, east positive) and the magnetic short-path and long-path
// bearings.
std::vector<std::string> RowColumnNames(bool magnetic);

// The fields of one row, as RowColumnNames names them. Distances in the
// style's unit with one decimal, bearings with one, coordinates with six;
// the magnetic columns when the style has a declination.
std::vector<std::string> RowFields(const Target& target, const HomePath& path,
                                   const PathTextStyle& style);

// The header line, line end and all; empty for Plain.
std::string HeaderLine(RowFormat format, bool magnetic);

// One target's line, line end and all.
std::string RowLine(RowFormat format, const Target& target, const HomePath& path,
                    const PathTextStyle& style);
