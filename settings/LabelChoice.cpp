/*
 * Converts the choice of map labels between its forms: a command line list, three flags in the
 * options and three fields of a map request. The list is all or nothing, since one unknown word
 * discards the words before it.
 */
#include "settings/LabelChoice.h"

#include "geo/MapRequest.h"
#include "settings/Options.h"

namespace {

constexpr const char* kSection = "labels";

}  // namespace

std::optional<LabelChoice> ParseLabelList(std::string_view list, std::string& bad) {
    LabelChoice choice;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Without a comma the word is the whole rest. For "countries,grid" the comma is at 9, so
        // 10 characters go and "grid" remains.
        const std::string_view word = list.substr(0, comma);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        if (word == "countries") {
            choice.countries = true;
        } else if (word == "prefixes") {
            choice.prefixes = true;
        } else if (word == "grid") {
            choice.grid = true;
        } else {
            // Words must match exactly, blanks and case included. An empty word as in ",grid"
            // fails too, but a comma at the very end passes because nothing is left to read.
            bad = word;
            return std::nullopt;
        }
    }
    return choice;
}

LabelChoice ReadLabelChoice(Options& options) {
    LabelChoice choice;
    choice.countries = options.Flag(kSection, "countries", false);
    choice.prefixes = options.Flag(kSection, "prefixes", false);
    choice.grid = options.Flag(kSection, "grid", false);
    return choice;
}

void WriteLabelChoice(const LabelChoice& choice, Options& options) {
    // False is written out as well, so that a label switched off replaces an earlier "true".
    options.Set(kSection, "countries", choice.countries ? "true" : "false");
    options.Set(kSection, "prefixes", choice.prefixes ? "true" : "false");
    options.Set(kSection, "grid", choice.grid ? "true" : "false");
}

void ApplyLabelChoice(const LabelChoice& choice, MapRequest& request) {
    request.countryLabels = choice.countries;
    request.prefixLabels = choice.prefixes;
    request.maidenheadGrid = choice.grid;
}
