/*
 * Adds whole character lengths until the next would pass the limit; counting at least one byte
 * keeps the loop moving.
 */
#include "text/Utf8Prefix.h"

#include <algorithm>

#include "geo/ShownText.h"

std::string_view Utf8PrefixWithin(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = std::max<std::size_t>(Utf8CharacterLength(text, end), 1);
        if (end + length > maxBytes) break;
        end += length;
    }
    return text.substr(0, end);
}
