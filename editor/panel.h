// The font panel: the 256 glyphs of the bank shown, each at real size in its
// slot.
#pragma once

#include <stdint.h>

// Every slot of the panel (the help area's banner and legend, the tile
// preview and the selection box are their owners' to draw).
void drawFontPanel();
// Glyph `character` of the bank shown at real size with its top left corner
// at (x, y).
void drawGlyphAt(uint8_t character, int16_t x, int16_t y);
// The pixel rows a glyph takes at real size: its height, or half of it (for
// a glyph of more than 16 rows).
uint8_t shownRows();
// Draws glyph `glyph` (of the whole font) in its panel slot, when its bank
// is shown.
void redrawGlyph(int32_t glyph);
