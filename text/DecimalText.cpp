/*
 * Turns the start of a text into a double by stripping what std::from_chars does not accept,
 * namely leading white space, a plus sign and the 0x prefix, and handing it the rest. The sign is
 * kept apart and put back at the end. When from_chars reports a number out of range, its
 * characters are scanned again to choose between infinity and zero.
 */
#include "text/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// from_chars leaves the value alone when the number is out of range; strtod
// gives infinity or zero. Which one follows from the number's magnitude: the
// position of its first significant digit plus its exponent.
double OutOfRangeValue(const char* first, const char* last, bool hex) {
    const char exponentLetter = hex ? 'p' : 'e';
    long long magnitude = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    const char* p = first;
    for (; p != last && (IsDigit(*p, hex) || *p == '.'); ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!seenSignificant && *p != '0') {
            seenSignificant = true;
        } else if (!seenSignificant && seenPoint) {
            --magnitude;
        }
        // Whole-part digits raise the magnitude from the first significant one on, and zeros after
        // the point lower it: 1e400 gives 1 + 400 and so infinity, 0.001e-400 gives -2 - 400 and
        // so zero.
        if (seenSignificant && !seenPoint) ++magnitude;
    }
    if (p != last && (*p | 0x20) == exponentLetter) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) ++p;
        long long exponent = 0;
        // The cap keeps a very long exponent from overflowing: the last digit taken leaves at most
        // 9,999,999,999.
        for (; p != last && IsDigit(*p, false) && exponent < 1'000'000'000; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

double ReadDecimalPrefix(std::string_view text, std::size_t* consumed) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end && IsCSpace(*p)) ++p;

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes a minus sign of its own; strtod allows one sign only.
    if (p != end && *p == '-') {
        if (consumed) *consumed = 0;
        return 0.0;
    }
    bool hex = false;
    // Without a hex digit after it, 0x is no prefix: "0xg" reads as 0 with one character consumed.
    if (end - p >= 3 && p[0] == '0' && (p[1] | 0x20) == 'x' &&
        (IsDigit(p[2], true) || (p[2] == '.' && end - p >= 4 && IsDigit(p[3], true)))) {
        hex = true;
        p += 2;
    }

    double value = 0.0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [stop, error] = std::from_chars(p, end, value, format);
    if (error == std::errc::invalid_argument) {
        if (consumed) *consumed = 0;
        return 0.0;
    }
    if (error == std::errc::result_out_of_range) value = OutOfRangeValue(p, stop, hex);
    if (consumed) *consumed = static_cast<std::size_t>(stop - begin);
    // Negating last also turns zero into -0.0, so -1e-400 keeps its sign.
    return negative ? -value : value;
}
