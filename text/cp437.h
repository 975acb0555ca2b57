// The PC character set (code page 437) and its Unicode characters.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The Unicode character that each code page 437 code shows as.
extern const uint16_t cp437Characters[256];

// The code page 437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t character);
// Writes the UTF-8 bytes of the Unicode character that `code` shows as into
// `out` (at most 3) and gives their number. 7Fh is the house sign (U+2302).
size_t cp437ToUtf8(uint8_t code, char out[4]);

// Further characters that a code page 437 glyph also shows, as fonts list
// them beside its own character (the German sharp s doubles as beta, the
// Greek capital sigma as the summation sign, ...).
struct Cp437Equivalent {
    uint8_t code;
    char32_t character;
};
extern const Cp437Equivalent cp437Equivalents[];
extern const size_t cp437EquivalentCount;

// The code whose glyph shows `character`, its own character or one of the
// equivalents; -1 when no code page 437 glyph does.
int cp437GlyphFor(char32_t character);
