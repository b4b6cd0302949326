#pragma once

#include <optional>
#include <string>
#include <string_view>

class Options;
struct MapRequest;

// Which names the map shows: the countries' names, the DXCC prefixes and
// the Maidenhead grid. Written as a list, "countries,prefixes,grid" (any
// of them, in any order, "" for none), on the command line; kept in
// world.ini as [labels] countries=, prefixes=, grid= true|false.
struct LabelChoice {
    bool countries = false;
    bool prefixes = false;
    bool grid = false;

    bool operator==(const LabelChoice&) const = default;
};

// The choice a list names; none, with the word it does not know in `bad`,
// when a word is not one of the three.
std::optional<LabelChoice> ParseLabelList(std::string_view list, std::string& bad);

LabelChoice ReadLabelChoice(Options& options);
void WriteLabelChoice(const LabelChoice& choice, Options& options);

// The request's label fields from the choice.
void ApplyLabelChoice(const LabelChoice& choice, MapRequest& request);
