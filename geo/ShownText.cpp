/*
 * Renders arbitrary bytes as text fit for a message, and tests them for UTF-8. All of it rests on
 * one strict decoder, which gives length 0 where no well-formed character begins; the caller then
 * names or escapes that single byte, or gives up on the text. No state is kept between calls. The
 * functions that take an index read the byte there at once, so the index must lie below the text's
 * size.
 */
#include "geo/ShownText.h"

#include <cstdio>

namespace {

// The UTF-8 character at `index`: its length in bytes and its code point,
// or length 0 when the bytes there are no well-formed character.
struct Utf8Character {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

// The lead bytes of characters of two, three and four bytes: the bits that
// mark them, the bits of the code point they carry, and the smallest code
// point each may write (a smaller one is written too long).
struct LeadByte {
    unsigned mark;
    unsigned markBits;
    unsigned payloadBits;
    std::size_t length;
    char32_t smallest;
};
constexpr LeadByte kLeadBytes[] = {
    {0xC0, 0xE0, 0x1F, 2, 0x80}, {0xE0, 0xF0, 0x0F, 3, 0x800}, {0xF0, 0xF8, 0x07, 4, 0x10000}};

// The lead byte gives the length and the top bits, each later byte six bits more: EF BC 91 starts
// as 0xF, becomes 0x3FC, then 0xFF11.
Utf8Character DecodeAt(std::string_view text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) return {1, lead};
    const LeadByte* form = nullptr;
    for (const LeadByte& candidate : kLeadBytes) {
        // The marks exclude one another, so at most one form matches; a stray continuation byte
        // (0x80 to 0xBF) or a lead from 0xF8 up matches none.
        if ((lead & candidate.markBits) == candidate.mark) form = &candidate;
    }
    if (form == nullptr) return {};
    const std::size_t length = form->length;
    char32_t codePoint = lead & form->payloadBits;
    const char32_t smallest = form->smallest;
    // Must come before the loop, which reads `length` bytes: a character cut off by the end of the
    // text is malformed.
    if (index + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + i]);
        if ((next & 0xC0) != 0x80) return {};
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Needs the finished value: C0 80 decodes to 0, below 0x80, and F4 90 80 80 to 0x110000.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
    return {length, codePoint};
}

bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string EscapedControl(char32_t codePoint) {
    switch (codePoint) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            return Hex("\\x%02x", static_cast<unsigned>(codePoint));
    }
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view text, std::size_t index) {
    return DecodeAt(text, index).length;
}

std::string ShownCharacter(std::string_view text, std::size_t index) {
    const Utf8Character c = DecodeAt(text, index);
    if (c.length == 0) return Hex("byte 0x%02X", static_cast<unsigned char>(text[index]));
    const auto codePoint = static_cast<unsigned>(c.codePoint);
    if (IsControl(c.codePoint)) return Hex("U+%04X", codePoint);
    const std::string typed = "\"" + std::string(text.substr(index, c.length)) + "\"";
    return c.length == 1 ? typed : typed + Hex(" (U+%04X)", codePoint);
}

std::string ShownText(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t index = 0;
    for (std::size_t count = 0; index < text.size() && count < maxCharacters; ++count) {
        const Utf8Character c = DecodeAt(text, index);
        if (c.length == 0) {
            shown += Hex("\\x%02x", static_cast<unsigned char>(text[index]));
            // Steps over this byte alone, so a good character right after it is still found; the
            // byte counts as one towards the limit.
            ++index;
            continue;
        }
        shown += IsControl(c.codePoint) ? EscapedControl(c.codePoint)
                                        : std::string(text.substr(index, c.length));
        index += c.length;
    }
    // A text of exactly `maxCharacters` characters leaves `index` at its size and gets no
    // ellipsis.
    return index < text.size() ? shown + "\u2026" : shown;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}
