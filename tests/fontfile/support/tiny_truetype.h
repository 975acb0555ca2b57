// A TrueType font made here, small enough to read whole: every character
// from `first` to `last` has a glyph of one rectangle, so that tests know each
// glyph's pixels, and a font can be made broken in exactly one way.
#pragma once

#include <cstdint>
#include <vector>

struct TinyTrueType {
    int unitsPerEm = 1000;
    int ascender = 800, descender = -200;
    int advance = 600;
    // The rectangle every mapped character shows, in font units.
    int xMin = 100, yMin = 0, xMax = 500, yMax = 700;
    char32_t first = 'A', last = 'Z';
    int glyphCountClaimed = 0;  // maxp's count where not 0 (the real one: 1 + the characters)
};

std::vector<uint8_t> makeTinyTrueType(const TinyTrueType& font = {});
