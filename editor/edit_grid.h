// The edit grid.
#pragma once

#include <stdint.h>

// The whole grid of the selected glyph, which it then shows; the grid again
// of the glyph it shows.
void drawEditGrid();
void redrawEditGrid();
void drawEditCursor(int16_t column, int16_t row);
// The pixel rows of a grid cell at the character height (gridCellHeightFor).
int16_t gridCellHeight();
// Cell (column, row) of glyph `character` written as text (drawn as pixels
// for a glyph taller than 16 rows), then outlined.
void writeGridCell(int32_t character, int16_t column, int16_t row);
// Cell (column, row) of the selected glyph written through the console
// (which replaces the whole cell, the edit cursor's cross with it), then
// outlined; consoleGridCells does so for every cell in use, row by row.
void consoleGridCell(int16_t column, int16_t row);
void consoleGridCells();
// Frames the eight cells of grid row `row` with outlineEditCell.
void outlineGridRow(int16_t row);
// Blanks the grid's text rows from grid row `height` down to text row 18,
// columns 2 to 10: the cells below the height and the frame lines they hold.
void blankGridBelow(int16_t height);
// The grid after the height changed from `shown` rows to charHeight: the
// rows below blanked, the rows that come back outlined (with the pixels of
// the glyph the grid shows when `withPixels`).
void showGridHeight(int16_t shown, bool withPixels);
