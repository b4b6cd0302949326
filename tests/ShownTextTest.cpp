/*
 * Checks, with two tables of cases, how raw text is made fit to show in a message. ShownCharacter
 * describes the one character at a given place, and ShownText turns a whole value into a single
 * line of limited length. Both are fed control characters and bytes that are not valid UTF-8 as
 * well as plain text.
 */
#include <gtest/gtest.h>

#include <string>

#include "geo/ShownText.h"

namespace {

struct CharacterCase {
    const char* name;
    std::string text;
    // A byte offset, not a character count: U+FF26 takes three bytes, so index 3 is the start of
    // the second character.
    std::size_t index;
    const char* shown;
};

class ShownCharacterTable : public testing::TestWithParam<CharacterCase> {};

TEST_P(ShownCharacterTable, NamesTheCharacterAsTyped) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(ShownCharacter(c.text, c.index), c.shown);
}

// Bytes that form no whole character are named singly. Index 1 of U+FF26 (EF BC A6) falls on the
// continuation byte BC; C0 AF is an overlong form, and ED A0 80 would be the surrogate U+D800. The
// row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Characters, ShownCharacterTable,
    testing::Values(CharacterCase{"Ascii", "FN20", 1, "\"N\""},
                    CharacterCase{"Fullwidth", "\uFF26\uFF2E", 3, "\"\uFF2E\" (U+FF2E)"},
                    CharacterCase{"FourBytes", "\U0001F600", 0, "\"\U0001F600\" (U+1F600)"},
                    CharacterCase{"Escape", "\x1b[2J", 0, "U+001B"},
                    CharacterCase{"Delete", "\x7f", 0, "U+007F"},
                    CharacterCase{"C1Control", "\u0085", 0, "U+0085"},
                    CharacterCase{"Latin1", "Caf\xe9", 3, "byte 0xE9"},
                    CharacterCase{"Continuation", "\uFF26", 1, "byte 0xBC"},
                    CharacterCase{"CutShort", std::string("\xef\xbc"), 0, "byte 0xEF"},
                    CharacterCase{"Overlong", std::string("\xc0\xaf"), 0, "byte 0xC0"},
                    CharacterCase{"Surrogate", std::string("\xed\xa0\x80"), 0, "byte 0xED"}),
    [](const testing::TestParamInfo<CharacterCase>& row) { return std::string(row.param.name); });

struct TextCase {
    const char* name;
    std::string text;
    // Counts characters, not bytes, and leaves out the ellipsis: a limit of 2 keeps two fullwidth
    // characters, six bytes, and then adds the mark.
    std::size_t maxCharacters;
    std::string shown;
};

class ShownTextTable : public testing::TestWithParam<TextCase> {};

TEST_P(ShownTextTable, IsOneReadableLine) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ShownText(c.text, c.maxCharacters), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTextTable,
    testing::Values(
        TextCase{"AsTyped", "40:30\u039D,75W", 60, "40:30\u039D,75W"},
        TextCase{"Controls", "a\nb\tc\rd\x1b[0m", 60, "a\\nb\\tc\\rd\\x1b[0m"},
        TextCase{"NotUtf8", "Caf\xe9!", 60, "Caf\\xe9!"},
        TextCase{"CutAfterCharacters", "\uFF26\uFF2E\uFF12\uFF10", 2, "\uFF26\uFF2E\u2026"},
        TextCase{"NotCutAtTheLimit", "abc", 3, "abc"},
        TextCase{"LongValue", std::string(131072, '1'), 60, std::string(60, '1') + "\u2026"}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

}  // namespace
