#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/BearingTable.h"

class Options;

// The bearing table the window prints with the map (Print, Print Preview,
// -p and -pt): none, every DXCC entity, or the rows of a target list,
// sorted by bearing or by name. Kept in world.ini as [table]
// print=none|dxcc|list, list=FILE, sort=bearing|name; the list's file is
// kept while another table is chosen, so that it is offered again.
struct TableChoice {
    enum class Kind { None, Dxcc, List };

    Kind kind = Kind::None;
    std::string listPath;  // UTF-8, as world.ini holds it
    TableOrder order = TableOrder::Bearing;

    // What --table would name for it: "dxcc" or the list's path (bytes);
    // empty for none.
    std::string Source() const;
};

// "bearing" or "name", as --sort and world.ini write the order.
std::optional<TableOrder> ParseTableOrder(std::string_view text);

// The choice kept in `options`; a value that cannot be read gives its
// default and one warning.
TableChoice ReadTableChoice(Options& options);
void WriteTableChoice(const TableChoice& choice, Options& options);
