// The whole of the font that the last foreign font read gave, for a target
// that holds more than 256 glyphs (the Linux console).
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct WholeFont {
    int count = 0;              // glyphs
    std::vector<uint8_t> rows;  // count x height bytes
    // The Unicode characters each glyph shows (single characters only): the
    // font's own table, or code page 437's for a font without one.
    struct Entry {
        char32_t character;
        uint16_t glyph;
    };
    std::vector<Entry> map;
};

// When the 256 glyphs of `table` (`count` x `height` bytes) are the first
// glyphs of the font last read by readForeignFont, in their file order, fills
// `whole` with all of that font.
bool wholeFontFor(const uint8_t* table, int count, int height, WholeFont* whole);

}  // namespace host
