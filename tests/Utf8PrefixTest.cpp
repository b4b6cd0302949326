#include <gtest/gtest.h>

#include <string>

#include "text/Utf8Prefix.h"

namespace {

struct PrefixCase {
    const char* text;
    std::size_t maxBytes;
    const char* prefix;
};

// "é" takes two bytes, "€" three and "😀" four: a limit that falls inside
// one of them leaves it out whole.
constexpr PrefixCase kCases[] = {
    {"", 5, ""},
    {"Munich", 0, ""},
    {"Munich", 6, "Munich"},
    {"Munich", 40, "Munich"},
    {"Munich", 3, "Mun"},
    {"Caf\xc3\xa9", 4, "Caf"},
    {"Caf\xc3\xa9", 5, "Caf\xc3\xa9"},
    {"1\xe2\x82\xac", 3, "1"},
    {"\xf0\x9f\x98\x80x", 3, ""},
    {"\xf0\x9f\x98\x80x", 4, "\xf0\x9f\x98\x80"},
    {"a\xff\xfe", 2, "a\xff"},  // bytes that are no UTF-8 count one by one
};

TEST(Utf8Prefix, EndsBetweenWholeCharactersWithinTheLimit) {
    for (const PrefixCase& c : kCases) {
        EXPECT_EQ(std::string(Utf8PrefixWithin(c.text, c.maxBytes)), c.prefix)
            << c.text << " within " << c.maxBytes;
    }
}

}  // namespace
