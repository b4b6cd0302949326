#pragma once

#include <cstddef>
#include <string_view>

// The longest beginning of `text` that takes at most `maxBytes` bytes and
// ends between whole characters: a character that would not fit is left out
// whole, never cut into bytes that no longer read as text. A byte that
// begins no UTF-8 character counts as a character of its own.
std::string_view Utf8PrefixWithin(std::string_view text, std::size_t maxBytes);
