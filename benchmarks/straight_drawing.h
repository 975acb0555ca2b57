// The drawing the benchmarks time, written straight into memory: the same
// pixels as the editor and the loader give through the platform operations,
// with no call a pixel, no checks and no bookkeeping. They are the limits the
// real code is measured against; straight_drawing_test proves that each
// gives the very same bytes.
#pragma once

#include <cstdint>

#include "fontfile/font_model.h"
#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/adapter_state.h"

namespace straight {

constexpr int pageBytes = host::graphicsWidth * host::graphicsHeight;

// The 256 glyphs the panel shows: glyph c's rows at rows + c * stride.
struct Glyphs {
    const uint8_t* rows;
    int stride;
};

// The font panel as drawFontPanel leaves it, with the WORKING banner drawn
// first as it does: every glyph of `font` at real size (at half height
// beyond 16 rows), the tile preview and the browser legend (its F3 label
// greyed when `ega`).
void fontPanel(const Glyphs& font, int height, bool ega, uint8_t* page);

// One glyph edit's redraw: the glyph at real size in the box at (boxX,
// boxY), the tile preview when it shows the glyph, and the edit grid (its
// cells drawn as pixels beyond 16 rows).
void glyphEdit(const Glyphs& font, int height, int character, int boxX, int boxY, uint8_t* page);

// 80 x 25 characters of `text` (2000 of them, row after row) in `colour`.
void textScreen(const char* text, uint8_t colour, uint8_t* page);

// The text mode screen in pixels as the window and the screen dump show it,
// into `pixels` (720 x 400 bytes: a VGA's 80 cells of 9 dots, 400 lines).
void textModePixels(uint8_t* pixels);

// The font's text-mode test page as drawTestPage leaves it at 80 x 25, for a
// font of 256 glyphs in code page 437 order: the text cells (rows of
// host::textColumns) and page 0's cursor.
void testPage(const char* fontName, int height, bool nineDot, uint8_t attribute, const char* typed,
              host::TextCell* cells, host::CursorPosition* cursor);

// The editor's own store made a whole font for the larger sizes' runs: 512
// glyphs of 32 rows, every row set to a spread of bit patterns. False
// without the memory.
bool makeWholeFont(GlyphStore* store);

}  // namespace straight
