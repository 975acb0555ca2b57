// The font panel with all 256 glyphs at real size (at half height when they
// have more than 16 rows), the tile preview and the help area's WORKING
// banner.
#include <stdio.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"

namespace {

// A slot row beyond the character height is blanked one pixel past the glyph.
constexpr int16_t blankLineLength = 8;

constexpr int16_t previewLeft = 597;
constexpr int16_t previewTop = 203;
constexpr int16_t previewRight = 629;
// The preview's black lines run down to 203 + charHeight + this row.
constexpr int16_t previewLastBlankRow = 17;
constexpr uint8_t previewTopRow[4] = {128, 129, 130, 131};
constexpr uint8_t previewBottomRow[4] = {161, 162, 163, 164};

constexpr char workingBanner[] =
    "                       WORKING. Please Wait....                             ";

static_assert(sizeof workingBanner - 1 == 76);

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

// The pixel rows a glyph takes in its slot and in the tile preview.
uint8_t shownRows() {
    const int16_t height = workspace.charHeight;
    return static_cast<uint8_t>(halfHeight() ? (height + 1) / 2 : height);
}

}  // namespace

void drawFontPanel() {
    showWorkingBanner();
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
    drawTilePreview();
    showBrowserHelp();
}

void redrawGlyph(int32_t glyph) {
    // Glyphs of other banks are not on the screen.
    const int32_t place = glyph - workspace.bankStart;
    if (place < 0 || place >= glyphCount) return;
    const int16_t character = static_cast<int16_t>(place);
    drawGlyphAt(static_cast<uint8_t>(character), slotX(character), slotY(character));
    for (int i = 0; i < 4; ++i) {
        if (character == previewTopRow[i] || character == previewBottomRow[i]) {
            drawTilePreview();
            break;
        }
    }
}

void drawGlyphAt(uint8_t character, int16_t x, int16_t y) {
    const uint8_t rows = shownRows();
    const uint8_t* glyph = glyphRow(shownGlyph(character), 0);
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

void drawTilePreview() {
    const int16_t height = shownRows();
    for (int k = 0; k < 4; ++k)
        drawGlyphAt(previewTopRow[k], static_cast<int16_t>(previewLeft + 8 * k), previewTop);
    for (int k = 0; k < 4; ++k)
        drawGlyphAt(previewBottomRow[k], static_cast<int16_t>(previewLeft + 8 * k),
                    static_cast<int16_t>(previewTop + height));
    // Black lines below, down to 203 + height + 17; at half height down to
    // the lowest any height draws (236), so that no taller preview shows
    // through a shorter one.
    const int16_t last = static_cast<int16_t>(
        previewTop + (halfHeight() ? glyphStoreRows : height) + previewLastBlankRow);
    for (int16_t y = static_cast<int16_t>(previewTop + 2 * height); y <= last; ++y)
        drawLine(previewLeft, y, previewRight, y, colourBlack);
}

void showWorkingBanner() {
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(workingBanner, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
}
