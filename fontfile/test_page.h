// The test page of a font in text mode, which the editor's preview (F10)
// and the loader's window show: the font's name, its height and the mode on
// the first row; all 256 characters as a 16 x 16 table with their codes in
// hexadecimal; a sample of text in both cases with digits and punctuation;
// single and double box drawing with the shading blocks; and on the last
// row "> " and a typed line. Drawn on display page 0 of the text mode in
// effect, with the font already loaded.
#pragma once

#include <stdint.h>

struct TestPage {
    const char* fontName;
    int16_t height;   // the character height
    uint8_t columns;  // 80 or 40
    uint8_t rows;     // the text rows the height gives
    bool nineDot;     // characters 9 dots wide, else 8
    uint8_t attribute;
    const char* typed;
};

void drawTestPage(const TestPage& page);
// The last row alone: "> ", the typed line, blanks, the cursor after the text.
void drawTestPageTypedLine(const TestPage& page);
