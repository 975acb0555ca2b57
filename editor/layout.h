// Places on the working screen that several parts of the editor write to.
#pragma once

#include <stdint.h>

// The screen's 80 text columns.
constexpr uint8_t screenColumns = 80;
constexpr uint8_t lastScreenColumn = screenColumns - 1;

// The info box: the font's name at text row 14 and the character height at
// row 16, each line from column 15; the height's two digits at column 32.
constexpr uint8_t infoNameRow = 14;
constexpr uint8_t infoHeightRow = 16;
// A font of other than 256 glyphs: which are shown and how many it has.
constexpr uint8_t infoGlyphsRow = 18;
constexpr uint8_t infoColumn = 15;
constexpr uint8_t infoHeightDigitsColumn = infoColumn + 17;  // after "CHARACTER HEIGHT "

// The help area: text rows 20 and 22 from column 2 carry the legends, banners,
// prompts, messages and questions.
constexpr uint8_t helpFirstRow = 20;
constexpr uint8_t helpSecondRow = 22;
constexpr uint8_t helpColumn = 2;
// Blanks over the help area's 76 cells, columns 2 to 77.
constexpr char helpBlankLine[] =
    "                                                                            ";
constexpr int helpBlankLineBytes = sizeof helpBlankLine;
static_assert(helpBlankLineBytes - 1 == 76, "the help area is 76 cells wide");

// The edit grid: glyph pixel (i, j) is the text cell at row j + 2, column i + 2.
constexpr uint8_t gridTopRow = 2;
constexpr uint8_t gridLeftColumn = 2;
constexpr int16_t glyphColumns = 8;
// The grid's pixels: the outline of cell (column, row) runs from (x, y) =
// (gridLeftX + cellWidth * column, gridTopY + cellHeight * row) to
// (x + cellWidth, y + cellHeight); the cells are the text cells above (see
// gridCellHeightFor for taller glyphs).
constexpr int16_t gridLeftX = 16;
constexpr int16_t gridTopY = 28;
constexpr int16_t cellWidth = 8;
constexpr int16_t cellHeight = 14;
// Text row 18 is the lowest that the grid of a 16-row glyph and its frame reach.
constexpr uint8_t gridLastTextRow = 18;
// A glyph of up to 16 rows has a text cell a pixel. A taller one has cells
// of 224 / height pixel rows (13 for 17 rows down to 7 for 29 to 32), drawn
// as pixels, so that its grid ends no lower than the 16-row one (y 252).
constexpr int16_t textGridRows = 16;
constexpr int16_t gridPixelRows = cellHeight * textGridRows;
constexpr int16_t gridCellHeightFor(int16_t rows) {
    return rows <= textGridRows ? cellHeight : static_cast<int16_t>(gridPixelRows / rows);
}

// The font panel: glyph c at real size in slot (c % panelColumns,
// c / panelColumns), its top left corner at (panelLeft + slotStepX * column,
// panelTop + slotStepY * row). The browser's selection box frames a slot
// from 3 pixels left of it and 2 above.
constexpr int16_t panelLeft = 108;
constexpr int16_t panelTop = 8;
constexpr int16_t slotStepX = 16;
constexpr int16_t slotStepY = 20;
constexpr int16_t panelColumns = 33;
constexpr int16_t boxLeftOfSlot = 3;
constexpr int16_t boxAboveSlot = 2;
// The box starts over character 0.
constexpr int16_t firstBoxX = panelLeft - boxLeftOfSlot;
constexpr int16_t firstBoxY = panelTop - boxAboveSlot;
