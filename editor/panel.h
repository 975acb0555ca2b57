// The font panel, the tile preview and the help area's WORKING banner.
#pragma once

#include <stdint.h>

void drawFontPanel();
void drawGlyphAt(uint8_t character, int16_t x, int16_t y);
void drawTilePreview();
// Draws glyph `character` at real size in its panel slot and, when it is one
// of them, the tile preview.
void redrawGlyph(int32_t glyph);
void showWorkingBanner();
