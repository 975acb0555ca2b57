// The info box under the panel: the font's name, the character height and
// the glyphs shown.
#pragma once

// The info box's lines: the shown font name, the character height and the
// glyphs shown.
void drawFontInfo();
// Writes the info box's CHARACTER HEIGHT line with the current charHeight.
void showCharHeightInfo();
// The info box's line of the glyphs shown: the range when there is one,
// else "glyphs 256-511 of 512" for a font of other than 256 glyphs (blank
// for 256).
void showGlyphsInfo();
