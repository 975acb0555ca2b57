#include "fontfile/formats/cp437.h"

namespace fontformats {


namespace {

// Every character of code page 437 lies below U+2670: the code of each such
// character, looked up directly, its own (or -1) and the one whose glyph
// shows it, an equivalent included (or -1).
constexpr char32_t tableEnd = 0x2670;

struct Cp437Codes {
    int16_t own[tableEnd];
    int16_t glyph[tableEnd];
};

const Cp437Codes& codes();

}  // namespace

int unicodeToCp437(char32_t character) {
    return character < tableEnd ? codes().own[character] : -1;
}

// clang-format off
const Cp437Equivalent cp437Equivalents[] = {
    {0x22, 0x201C}, {0x22, 0x201D},  // curly double quotes
    {0x27, 0x2018}, {0x27, 0x2019},  // curly single quotes
    {0x2D, 0x2010}, {0x2D, 0x2011}, {0x2D, 0x2212},  // hyphens, minus sign
    {0xE1, 0x03B2},  // sharp s as Greek beta
    {0xE4, 0x2211},  // capital sigma as the summation sign
    {0xE6, 0x03BC},  // micro sign as Greek mu
    {0xEA, 0x2126},  // capital omega as the ohm sign
    {0xEB, 0x00F0},  // delta as eth
    {0xED, 0x03D5}, {0xED, 0x2205}, {0xED, 0x00F8},  // phi as phi symbol, empty set, o slash
    {0xEE, 0x2208},  // epsilon as element of
    {0xFA, 0x2027},  // middle dot as hyphenation point
    {0xFE, 0x25AA},  // small black square
};
// clang-format on
const size_t cp437EquivalentCount = sizeof cp437Equivalents / sizeof cp437Equivalents[0];

int cp437GlyphFor(char32_t character) {
    return character < tableEnd ? codes().glyph[character] : -1;
}

namespace {

const Cp437Codes& codes() {
    static const Cp437Codes table = [] {
        Cp437Codes t;
        for (char32_t c = 0; c < tableEnd; ++c) t.own[c] = t.glyph[c] = -1;
        // The first code of a character keeps it, as the search did.
        for (int code = 255; code >= 0; --code)
            if (cp437ToUnicode[code] < tableEnd)
                t.own[cp437ToUnicode[code]] = t.glyph[cp437ToUnicode[code]] =
                    static_cast<int16_t>(code);
        for (size_t i = cp437EquivalentCount; i-- > 0;) {
            const Cp437Equivalent& e = cp437Equivalents[i];
            if (e.character < tableEnd && t.own[e.character] < 0) t.glyph[e.character] = e.code;
        }
        return t;
    }();
    return table;
}

}  // namespace

size_t cp437ToUtf8(uint8_t code, char out[4]) {
    const char32_t c = cp437ToUnicode[code];
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace fontformats
