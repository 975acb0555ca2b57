// The range marked in the browser: it runs in glyph order from the glyph
// where it was started to the selected glyph.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The glyph (of the whole font) where the range was started; -1 while there
// is none.
extern int32_t rangeAnchor;
// The range: glyphs `first` to `last` of the whole font (first <= last);
// false when there is none.
bool selectedRange(int32_t* first, int32_t* last);
// "range 41h-5Ah (26 glyphs)" for the range there is, else "".
constexpr size_t rangeTextBytes = 40;
void describeRange(char* text, size_t bytes);
