#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Typed text as messages show it back. A message is one line on a
// terminal: what the user typed may hold control characters, escape
// sequences, bytes that are not UTF-8 or look-alikes of letters and digits
// (fullwidth "１", Greek "Ν"), and may be any length.

// The character that begins at byte `index` of `text`, named so that it
// can be told apart from any other: `"F"` for printable ASCII, `"１"
// (U+FF11)` for any other UTF-8 character, `U+001B` for a control
// character, `byte 0xFF` for a byte that begins no UTF-8 character.
std::string ShownCharacter(std::string_view text, std::size_t index);

// The length in bytes of the well-formed UTF-8 character that begins at
// byte `index` of `text` (no overlong form, surrogate or code point past
// U+10FFFF), or 0 when the bytes there begin none.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t index);

// `text` with control characters escaped (\n, \t, \x1b), bytes that are
// not UTF-8 written as \xff, and cut after `maxCharacters` characters with
// an ellipsis.
std::string ShownText(std::string_view text, std::size_t maxCharacters = 60);

// True when all of `text` is well-formed UTF-8 (see Utf8CharacterLength).
bool IsUtf8(std::string_view text);
