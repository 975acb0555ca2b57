// The font panel with all 256 glyphs at real size (at half height when they
// have more than 16 rows).
#include "editor/panel.h"

#include <stdio.h>

#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"

namespace {

// A slot row beyond the character height is blanked one pixel past the glyph.
constexpr int16_t blankLineLength = 8;

// Where a character's glyph stands in the panel: 33 slots a row.
int16_t slotX(int character) {
    return static_cast<int16_t>(panelLeft + slotStepX * (character % panelColumns));
}

int16_t slotY(int character) {
    return static_cast<int16_t>(panelTop + slotStepY * (character / panelColumns));
}

// A glyph of more than 16 rows shows at half height: each pair of rows as
// one pixel row, lit where either is lit (17 to 32 rows in 9 to 16).
bool halfHeight() {
    return workspace.charHeight > glyphStoreRows;
}

}  // namespace

uint8_t shownRows() {
    const int16_t height = workspace.charHeight;
    return static_cast<uint8_t>(halfHeight() ? (height + 1) / 2 : height);
}

void drawFontPanel() {
    const uint8_t rows = shownRows();
    for (int ch = 0; ch < glyphCount; ++ch)
        drawGlyphAt(static_cast<uint8_t>(ch), slotX(ch), slotY(ch));
    // Then each slot's rows below the glyph go black one pixel past it, a
    // block nine pixels wide. Drawn after all the glyphs, the colour is set
    // up once.
    const uint8_t blankRows = static_cast<uint8_t>(glyphStoreRows - rows);
    if (blankRows > 0) {
        for (int ch = 0; ch < glyphCount; ++ch)
            plotPixelBlock(slotX(ch), static_cast<int16_t>(slotY(ch) + rows), blankLineLength + 1,
                           blankRows, colourBlack);
    }
}

void redrawGlyph(int32_t glyph) {
    // Glyphs of other banks are not on the screen.
    const int32_t place = glyph - workspace.bankStart;
    if (place < 0 || place >= glyphCount) return;
    const int16_t character = static_cast<int16_t>(place);
    drawGlyphAt(static_cast<uint8_t>(character), slotX(character), slotY(character));
}

void drawGlyphAt(uint8_t character, int16_t x, int16_t y) {
    const uint8_t rows = shownRows();
    const uint8_t* glyph = glyphRowToRead(shownGlyph(character), 0);
    uint8_t halved[glyphStoreRows];
    if (halfHeight()) {
        const int16_t height = workspace.charHeight;
        for (int16_t r = 0; r + 1 < height; r = static_cast<int16_t>(r + 2))
            halved[r >> 1] = static_cast<uint8_t>(glyph[r] | glyph[r + 1]);
        // An odd height's last row stands alone.
        if (height & 1) halved[height >> 1] = glyph[height - 1];
        glyph = halved;
    }
    plotGlyphRows(x, y, glyph, rows < 1 ? 1 : rows, colourWhite, colourLightGrey);
}
