// The test page of a font in text mode, which the editor's preview (F10)
// and the loader's window show: the font's name, its height and the mode on
// the first row; all 256 characters as a 16 x 16 table with their codes in
// hexadecimal; a sample of text in both cases with digits and punctuation;
// single and double box drawing with the shading blocks; and on the last
// row "> " and a typed line. At 40 columns the page comes in two halves,
// "1/2" and "2/2" at the end of the first row: the table, then the sample
// and the box drawing, each whole. Drawn on display page 0 of the text mode in
// effect, with the font already loaded.
//
// The page's texts are code page 437 characters, each shown by the glyph
// that the font's own Unicode table gives it (a font without one is taken
// as code page 437 order). A font of more than 256 glyphs is shown in the
// adapter's 512-character mode: its first 512 glyphs, glyphs 256 to 511 in
// character generator block 1, picked by the attribute's intensity bit (see
// selectTestPageMaps); the table then holds both halves side by side,
// each 16 glyphs a row, without the blanks between them.
#pragma once

#include <stdint.h>

#include "fontfile/font_model.h"

struct TestPage {
    const char* fontName;
    int16_t height;   // the character height
    uint8_t columns;  // 80 or 40
    uint8_t rows;     // the text rows the height gives
    bool nineDot;     // characters 9 dots wide, else 8
    uint8_t attribute;
    const char* typed;
    // The font shown, for its glyph count and its table; null for 256
    // glyphs in code page 437 order.
    const GlyphStore* font;
    // At 40 columns: 0 the table, 1 the sample and the box drawing.
    uint8_t half;
};

// Glyphs the page shows in the 512-character mode: 256, or 512 for a font
// of more than 256.
int16_t testPageGlyphs(const TestPage& page);
// Loads glyphs `first` to testPageGlyphs - 1 of the page's font (blank past
// its glyph count) into the adapter at the page's height, 16 a call: glyphs
// 256 to 511 into block 1.
void loadTestPageFont(const TestPage& page, int16_t first);
// For 512 glyphs, the character map select (AX=1103h) that shows them:
// block 1 on the cells whose intensity bit differs from the attribute's, so
// that the first 256 keep the attribute's colours and the second 256 show
// with the intensity bit the other way. Nothing for 256.
void selectTestPageMaps(const TestPage& page);

void drawTestPage(const TestPage& page);
// Row `row` alone: `text`, cut at the last column, blanks after it, each
// character by its glyph as the page's texts are.
void drawTestPageRow(const TestPage& page, uint8_t row, const char* text);
// The last row alone: "> ", the typed line, blanks, the cursor after the text.
void drawTestPageTypedLine(const TestPage& page);
