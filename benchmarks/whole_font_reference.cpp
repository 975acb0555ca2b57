// The least a process can do for 3,000 whole-font changes on the editor's
// screen: the 8x14 ROM font moved up a row 3,000 times, each time the font
// panel and the edit grid of glyph 0 drawn straight into one page of pixels,
// the same pixels the editor draws for F8 (straight_drawing_test proves the
// drawing gives the editor's bytes). Plain C apart from the shared drawing;
// process_bench starts it and the editor and times each to its end.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "benchmarks/straight_drawing.h"
#include "editor/layout.h"
#include "platform/host/adapter/rom_fonts.h"

int main(int argc, char** argv) {
    const int height = 14, glyphs = 256, changes = argc > 1 ? atoi(argv[1]) : 3000;
    uint8_t* rows = (uint8_t*)malloc((size_t)glyphs * height);
    uint8_t* page = (uint8_t*)calloc(straight::pageBytes, 1);
    if (!rows || !page) return 1;
    memcpy(rows, host::romFonts().font8x14, (size_t)glyphs * height);
    const straight::Glyphs font = {rows, height};
    for (int n = 0; n < changes; ++n) {
        for (int c = 0; c < glyphs; ++c) {
            uint8_t* glyph = rows + c * height;
            memmove(glyph, glyph + 1, (size_t)height - 1);
            glyph[height - 1] = 0;
        }
        straight::fontPanel(font, height, false, page);
        straight::glyphEdit(font, height, 0, firstBoxX, firstBoxY, page);
    }
    // The page's sum, so that no drawing can be left out.
    unsigned sum = 0;
    for (int i = 0; i < straight::pageBytes; ++i) sum += page[i];
    free(rows);
    free(page);
    return sum == 0xFFFFFFFFu ? 2 : 0;
}
