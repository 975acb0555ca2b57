// The tile preview: glyphs 80h-83h over A1h-A4h of the bank shown at real
// size, side by side with no gap, as they stand in text.
#pragma once

#include <stdint.h>

void drawTilePreview();
// True when glyph `glyph` (of the whole font) is one of the preview's.
bool tilePreviewShows(int32_t glyph);
