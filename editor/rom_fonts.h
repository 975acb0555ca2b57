// The ROM font sources, the glyph store's start and the info box.
#pragma once

#include "fontfile/font_model.h"

// An empty store with room for 256 glyphs of 16 rows, a font of 256 glyphs
// named by their places; false without the memory.
bool startGlyphStore(GlyphStore* store);
// The bank shown moved back into the font when the font has become shorter.
void keepBankInFont();
void loadRom8x16();
void loadRom8x14();
void loadRom8x8();
// The name noted (noteShownFontName) and the info box drawn with it.
void showFontInfo(const char* name);
// The info box's two lines: the shown font name and the character height.
void drawFontInfo();
// Writes the info box's CHARACTER HEIGHT line with the current charHeight.
void showCharHeightInfo();
// The info box's line of the glyphs shown, "glyphs 256-511 of 512", for a
// font of other than 256 glyphs (blank for 256).
void showGlyphsInfo();
