#pragma once

#include <string_view>

// Reads the decimal number at the start of `text` the way the C library's
// strtod does in the "C" locale, without depending on the process locale:
// leading white space, an optional sign, digits with an optional point and
// fraction, an optional exponent (also "inf", "nan" and hexadecimal forms).
// Reading stops at the first character that cannot continue the number.
//
// Returns the value and sets `consumed` to the number of characters taken;
// a text that does not begin with a number gives 0 with `consumed` 0.
// Overflow gives +/-infinity and underflow a signed zero, as strtod does.
//
//   "  12.5abc" -> 12.5, consumed 6      "45:15N" -> 45, consumed 2
//   "-1.5e1"    -> -15                   "e5"     -> 0, consumed 0
double ReadDecimalPrefix(std::string_view text, std::size_t* consumed = nullptr);
