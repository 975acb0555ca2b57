// The edit grid: the selected glyph enlarged, a text cell a pixel (smaller
// cells drawn as pixels for glyphs of more than 16 rows), with its outlines,
// the rows below the character height blanked, and the edit cursor.
#include "editor/edit_grid.h"

#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

constexpr char fullBlockText[] = {static_cast<char>(fullBlockChar), 0};
constexpr char blankText[] = " ";
constexpr char gridRowBlanks[] = "         ";  // columns 2 to 10

// The glyph whose pixels the grid shows: the selected one when the grid was last drawn.
int32_t gridChar = 0;

uint8_t columnMask(int16_t column) {
    return static_cast<uint8_t>(0x80 >> column);
}

bool pixelOf(int32_t character, int16_t column, int16_t row) {
    return (*glyphRowToRead(character, row) & columnMask(column)) != 0;
}

void setGridCursor(int16_t column, int16_t row) {
    setCursor(static_cast<uint8_t>(row + gridTopRow), static_cast<uint8_t>(column + gridLeftColumn),
              workPage);
}

// The rows of a grid cell: the adapter's 8x14 pattern of the character it
// shows (a blank or a full block), with the grid line at its left edge;
// taken from the ROM table once.
uint8_t cellRows[2][cellHeight];
bool cellRowsRead = false;

const uint8_t* gridCellRows(bool set) {
    if (!cellRowsRead) {
        const RomFont table = readRomFont(romFont8x14Selector);
        readRomFontRows(table, ' ' * cellHeight, cellRows[0], cellHeight);
        readRomFontRows(table, fullBlockChar * cellHeight, cellRows[1], cellHeight);
        for (int line = 0; line < cellHeight; ++line) {
            cellRows[0][line] |= 0x80;
            cellRows[1][line] |= 0x80;
        }
        cellRowsRead = true;
    }
    return cellRows[set ? 1 : 0];
}

bool pixelGrid() {
    return workspace.charHeight > textGridRows;
}

}  // namespace

int16_t gridCellHeight() {
    return gridCellHeightFor(workspace.charHeight);
}

void writeGridCell(int32_t character, int16_t column, int16_t row) {
    const bool set = pixelOf(character, column, row);
    if (pixelGrid()) {
        // The top rows of the text cell, as many as a cell has.
        const int16_t height = gridCellHeight();
        plotGlyphRows(static_cast<int16_t>(gridLeftX + cellWidth * column),
                      static_cast<int16_t>(gridTopY + height * row), gridCellRows(set),
                      static_cast<uint8_t>(height), colourLightGrey, colourBlack);
    } else {
        setGridCursor(column, row);
        writeText(set ? fullBlockText : blankText, colourLightGrey, workPage);
    }
    outlineEditCell(column, row);
}

void consoleGridCell(int16_t column, int16_t row) {
    if (pixelGrid()) {
        writeGridCell(selectedGlyph(), column, row);
        return;
    }
    setGridCursor(column, row);
    consoleWrite("%c", pixelOf(selectedGlyph(), column, row) ? fullBlockChar : ' ');
    outlineEditCell(column, row);
}

void consoleGridCells() {
    for (int16_t row = 0; row < workspace.charHeight; ++row)
        for (int16_t column = 0; column < glyphColumns; ++column) consoleGridCell(column, row);
}

void outlineGridRow(int16_t row) {
    for (int16_t column = 0; column < glyphColumns; ++column) outlineEditCell(column, row);
}

void blankGridBelow(int16_t height) {
    for (int16_t textRow = height + gridTopRow; textRow <= gridLastTextRow; ++textRow) {
        setCursor(static_cast<uint8_t>(textRow), gridLeftColumn, workPage);
        writeText(gridRowBlanks, colourLightGrey, workPage);
    }
}

namespace {

// The grid of glyph `character`: each cell's text (a full block or a blank,
// light grey on black; for a glyph of more than 16 rows its top rows, as
// many as a cell has) in one call, with the grid line at its left edge in
// the same rows; then the grid's right edge and its level lines. The pixels
// are those of each cell written and outlined in turn.
void drawGridOf(int32_t character) {
    const int16_t height = gridCellHeight();
    const uint8_t* unlitCell = gridCellRows(false);
    const uint8_t* litCell = gridCellRows(true);
    int16_t row = 0;
    do {
        const uint8_t bits = *glyphRowToRead(character, row);
        const int16_t y = static_cast<int16_t>(gridTopY + height * row);
        int16_t x = gridLeftX;
        for (uint8_t mask = 0x80; mask != 0; mask = static_cast<uint8_t>(mask >> 1)) {
            plotGlyphRows(x, y, (bits & mask) ? litCell : unlitCell, static_cast<uint8_t>(height),
                          colourLightGrey, colourBlack);
            x = static_cast<int16_t>(x + cellWidth);
        }
        ++row;
    } while (row < workspace.charHeight);
    // The cursor ends where writing the last cell's text would leave it.
    if (!pixelGrid()) setGridCursor(glyphColumns, static_cast<int16_t>(row - 1));
    const int16_t bottom = static_cast<int16_t>(gridTopY + height * row);
    const int16_t right = static_cast<int16_t>(gridLeftX + cellWidth * glyphColumns);
    drawLine(right, gridTopY, right, bottom, colourLightGrey);
    for (int16_t y = gridTopY; y <= bottom; y = static_cast<int16_t>(y + height))
        drawLine(gridLeftX, y, right, y, colourLightGrey);
}

}  // namespace

void showGridHeight(int16_t shown, bool withPixels) {
    const int16_t height = workspace.charHeight;
    // To or from a glyph taller than the text grid the cells change size:
    // the grid is drawn again whole, with the pixels it shows.
    if (height > textGridRows || shown > textGridRows) {
        blankGridBelow(0);
        drawGridOf(gridChar);
        return;
    }
    blankGridBelow(height);
    for (int16_t row = shown; row < height; ++row) {
        if (!withPixels) {
            outlineGridRow(row);
            continue;
        }
        for (int16_t column = 0; column < glyphColumns; ++column)
            writeGridCell(gridChar, column, row);
    }
    outlineGridRow(height - 1);
}

void drawEditGrid() {
    gridChar = selectedGlyph();
    drawGridOf(gridChar);
}

void redrawEditGrid() {
    drawGridOf(gridChar);
}

void drawEditCursor(int16_t column, int16_t row) {
    const uint8_t colour = pixelOf(selectedGlyph(), column, row) ? colourRed : colourLightRed;
    const int16_t height = gridCellHeight();
    const int16_t x = gridLeftX + cellWidth * column;
    const int16_t y = gridTopY + height * row;
    // The cross's arms stay two pixels within the cell's outline.
    drawFrame(x, y, x + cellWidth, y + height, colour);
    drawLine(x + 2, y + height / 2, x + 6, y + height / 2, colour);
    drawLine(x + 4, y + 2, x + 4, y + height - 2, colour);
}
