// Whole-font commands.
#pragma once

#include <stdint.h>

#include "editor/glyph_transforms.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"

void setCharHeight();
void shiftFontUp();
void shiftFontDown();
// A new font in the store, in the step the caller has begun: beginNewFont
// makes room for `glyphs` glyphs of `rows` rows (false without the memory),
// notes the font's details and clears the glyphs past the new ones; the
// caller writes each glyph, noted; finishNewFont takes the glyph count, the
// characters and the file's details of `from` (null: 256 glyphs named by
// their places, no details).
bool beginNewFont(int32_t glyphs, int16_t rows);
void finishNewFont(const GlyphStore* from);
// The store becomes `font` (read by the platform, glyphs of `height` rows),
// glyph for glyph; false
// without the memory for it (nothing changes then).
bool replaceWholeFont(const GlyphStore* font, int16_t height);
// Every glyph noted for the history and then replaced: with `sourceRows`
// rows a glyph from the ROM table `rom` (the rest of its rows cleared), or
// changed by `transform` at the character height.
void replaceEveryGlyphFromRom(const RomFont& rom, int16_t sourceRows);
void transformEveryGlyph(GlyphTransform transform);
// A decimal number from text: leading blanks, an optional sign, then digits up
// to the first non-digit; no digits give 0.
int16_t parseDecimal(const char* text);
