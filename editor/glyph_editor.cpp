// The glyph editor: the enlarged edit grid of the selected glyph, its edit
// cursor and the keys that change the glyph pixel by pixel or as a whole.
#include <stdio.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

// Pixel geometry of a grid cell: its outline runs from (x0, y0) to (x0 + 8, y0 + 14).
constexpr int16_t gridLeftX = 16;
constexpr int16_t gridTopY = 28;
constexpr int16_t cellWidth = 8;
constexpr int16_t cellHeight = 14;

constexpr uint8_t editorHelpColour = colourCyan;

constexpr char editorHelpFirstLine[] =
    " %c Up  %c Down  %c Left   %c Right  <Space> Toggle bit  I Invert  U Move up     ";
constexpr char editorHelpSecondLine[] =
    " D Move down   C Clear  V Flip vertical  H Flip horizontal     Esc Quit     ";
// The adapter's character set draws these as arrows.
constexpr char arrowUpChar = 24;
constexpr char arrowDownChar = 25;
constexpr char arrowRightChar = 26;
constexpr char arrowLeftChar = 27;

// The characters that the tile preview shows.
constexpr int16_t tilePreviewChars[] = {128, 129, 130, 131, 161, 162, 163, 164};

constexpr char fullBlockText[] = {static_cast<char>(fullBlockChar), 0};
constexpr char blankText[] = " ";

// The glyph whose pixels the grid shows: the selected one when the grid was last drawn.
int16_t gridChar = 0;

uint8_t* selectedRow(int16_t row) {
    return glyphRow(workspace.selectedChar, row);
}

uint8_t columnMask(int16_t column) {
    return static_cast<uint8_t>(0x80 >> column);
}

bool pixelSet(int16_t column, int16_t row) {
    return (*selectedRow(row) & columnMask(column)) != 0;
}

void setGridCursor(int16_t column, int16_t row) {
    setCursor(static_cast<uint8_t>(row + gridTopRow), static_cast<uint8_t>(column + gridLeftColumn),
              workPage);
}

// Draws the cell of pixel (column, row) of glyph `character` with writeText,
// then its outline.
void writeGridCell(int16_t character, int16_t column, int16_t row) {
    setGridCursor(column, row);
    const bool set = (*glyphRow(character, row) & columnMask(column)) != 0;
    writeText(set ? fullBlockText : blankText, colourLightGrey, workPage);
    outlineEditCell(column, row);
}

// Draws the cell of pixel (column, row) through the console, then its outline.
// The console replaces the whole cell, taking the cursor's cross away with it.
void consoleGridCell(int16_t column, int16_t row) {
    setGridCursor(column, row);
    consoleWrite("%c", pixelSet(column, row) ? fullBlockChar : ' ');
    outlineEditCell(column, row);
}

void togglePixel(int16_t column, int16_t row) {
    *selectedRow(row) ^= columnMask(column);
}

void invertGlyph() {
    for (int16_t row = 0; row < workspace.charHeight; ++row)
        for (int16_t column = 0; column < glyphColumns; ++column) {
            togglePixel(column, row);
            consoleGridCell(column, row);
        }
}

void moveGlyphUp() {
    const int16_t height = workspace.charHeight;
    for (int16_t n = 1; n < height; ++n) *selectedRow(n - 1) = *selectedRow(n);
    *selectedRow(height - 1) = 0;
}

void moveGlyphDown() {
    const int16_t height = workspace.charHeight;
    for (int16_t n = height - 1; n >= 1; --n) *selectedRow(n) = *selectedRow(n - 1);
    *selectedRow(0) = 0;
}

void clearGlyph() {
    for (int16_t row = 0; row < workspace.charHeight; ++row) *selectedRow(row) = 0;
}

void flipGlyphVertical() {
    const int16_t height = workspace.charHeight;
    for (int16_t n = 0; n < height / 2; ++n) {
        uint8_t* top = selectedRow(n);
        uint8_t* bottom = selectedRow(height - 1 - n);
        const uint8_t kept = *top;
        *top = *bottom;
        *bottom = kept;
    }
}

void flipGlyphHorizontal() {
    for (int16_t row = 0; row < workspace.charHeight; ++row)
        *selectedRow(row) = reverseBits(*selectedRow(row));
}

uint8_t upperCase(uint8_t key) {
    return (key >= 'a' && key <= 'z') ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

// Text row 18 is the lowest that the grid of a 16-row glyph and its frame reach.
constexpr uint8_t gridLastTextRow = 18;
constexpr char gridRowBlanks[] = "         ";  // columns 2 to 10

}  // namespace

void outlineGridRow(int16_t row) {
    for (int16_t column = 0; column < glyphColumns; ++column) outlineEditCell(column, row);
}

void blankGridBelow(int16_t height) {
    for (int16_t textRow = height + gridTopRow; textRow <= gridLastTextRow; ++textRow) {
        setCursor(static_cast<uint8_t>(textRow), gridLeftColumn, workPage);
        writeText(gridRowBlanks, colourLightGrey, workPage);
    }
}

uint8_t reverseBits(uint8_t value) {
    struct BitPair {
        uint8_t lo;
        uint8_t hi;
    };
    constexpr BitPair pairs[] = {{0x01, 0x80}, {0x02, 0x40}, {0x04, 0x20}, {0x08, 0x10}};
    uint8_t result = 0;
    for (const BitPair& pair : pairs) {
        if (value & pair.lo) result |= static_cast<uint8_t>(0x80 / pair.lo);
        if (value & pair.hi) result |= static_cast<uint8_t>(0x80 / pair.hi);
    }
    return result;
}

void showGridHeight(int16_t shown, bool withPixels) {
    const int16_t height = workspace.charHeight;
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

// The rows of a grid cell: the adapter's 8x14 pattern of the character it
// shows (a blank or a full block), with the grid line at its left edge;
// taken from the ROM table once.
uint8_t cellRows[2][cellHeight];
bool cellRowsRead = false;

const uint8_t* gridCellRows(bool set) {
    if (!cellRowsRead) {
        const uint8_t* table = readRomFont(romFont8x14Selector);
        for (int line = 0; line < cellHeight; ++line) {
            cellRows[0][line] = static_cast<uint8_t>(table[' ' * cellHeight + line] | 0x80);
            cellRows[1][line] =
                static_cast<uint8_t>(table[fullBlockChar * cellHeight + line] | 0x80);
        }
        cellRowsRead = true;
    }
    return cellRows[set ? 1 : 0];
}

void drawEditGrid() {
    gridChar = workspace.selectedChar;
    // Each cell's text (a full block or a blank, light grey on black) in
    // one call, with the grid line at its left edge in the same rows; then
    // the grid's right edge and its level lines. The pixels are those of
    // each cell written as text and outlined in turn.
    const uint8_t* unlitCell = gridCellRows(false);
    const uint8_t* litCell = gridCellRows(true);
    int16_t row = 0;
    do {
        const uint8_t bits = *selectedRow(row);
        const int16_t y = static_cast<int16_t>(gridTopY + cellHeight * row);
        int16_t x = gridLeftX;
        for (uint8_t mask = 0x80; mask != 0; mask = static_cast<uint8_t>(mask >> 1)) {
            plotGlyphRows(x, y, (bits & mask) ? litCell : unlitCell, cellHeight, colourLightGrey,
                          colourBlack);
            x = static_cast<int16_t>(x + cellWidth);
        }
        ++row;
    } while (row < workspace.charHeight);
    // The cursor ends where writing the last cell's text would leave it.
    setGridCursor(glyphColumns, static_cast<int16_t>(row - 1));
    const int16_t bottom = static_cast<int16_t>(gridTopY + cellHeight * row);
    const int16_t right = static_cast<int16_t>(gridLeftX + cellWidth * glyphColumns);
    drawLine(right, gridTopY, right, bottom, colourLightGrey);
    for (int16_t y = gridTopY; y <= bottom; y = static_cast<int16_t>(y + cellHeight))
        drawLine(gridLeftX, y, right, y, colourLightGrey);
}

void showEditorHelp() {
    char line[sizeof editorHelpFirstLine];
    snprintf(line, sizeof line, editorHelpFirstLine, arrowUpChar, arrowDownChar, arrowLeftChar,
             arrowRightChar);
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(line, editorHelpColour, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(editorHelpSecondLine, editorHelpColour, workPage);
}

void drawEditCursor(int16_t column, int16_t row) {
    const uint8_t colour = pixelSet(column, row) ? colourRed : colourLightRed;
    const int16_t x = gridLeftX + cellWidth * column;
    const int16_t y = gridTopY + cellHeight * row;
    drawFrame(x, y, x + cellWidth, y + cellHeight, colour);
    drawLine(x + 2, y + 7, x + 6, y + 7, colour);
    drawLine(x + 4, y + 2, x + 4, y + 12, colour);
}

void refreshAfterEdit() {
    const uint8_t character = static_cast<uint8_t>(workspace.selectedChar);
    drawGlyphAt(character, workspace.boxX + 3, workspace.boxY + 2);
    for (int16_t shown : tilePreviewChars) {
        if (shown == workspace.selectedChar) {
            drawTilePreview();
            break;
        }
    }
}

void editGlyph() {
    showEditorHelp();
    int16_t column = 0;
    int16_t row = 0;
    for (;;) {
        drawEditCursor(column, row);
        showWhereUserIs();
        const uint8_t key = readKey();
        const uint8_t command = upperCase(key);
        EditPlace place = {column, row};
        // Every key that changes the glyph makes one step of the history.
        const bool changes = command == keySpace || command == 'I' || command == 'U' ||
                             command == 'D' || command == 'C' || command == 'V' || command == 'H';
        if (changes) {
            beginStep(false);
            noteGlyph(workspace.selectedChar);
        }
        switch (command) {
            case keySpace:
                togglePixel(column, row);
                refreshAfterEdit();
                writeGridCell(workspace.selectedChar, column, row);
                break;
            case 'I':
                invertGlyph();
                refreshAfterEdit();
                break;
            case 'U':
                moveGlyphUp();
                refreshAfterEdit();
                drawEditGrid();
                break;
            case 'D':
                moveGlyphDown();
                refreshAfterEdit();
                drawEditGrid();
                break;
            case 'C':
                clearGlyph();
                refreshAfterEdit();
                drawEditGrid();
                break;
            case 'V':
                flipGlyphVertical();
                refreshAfterEdit();
                drawEditGrid();
                break;
            case 'H':
                flipGlyphHorizontal();
                refreshAfterEdit();
                drawEditGrid();
                break;
            case keyUndo:
            case keyRedo:
                if (command == keyUndo ? undoStep(&place) : redoStep(&place)) {
                    column = place.column;
                    row = place.row;
                }
                break;
            case keyCopy:
                copyGlyph();
                break;
            case keyPaste:
                pasteGlyph(&place);
                break;
            case keyExtended: {
                const uint8_t scan = readKey();
                bool moves = false;
                switch (scan) {
                    case scanUp:
                        moves = row > 0;
                        break;
                    case scanDown:
                        moves = row < workspace.charHeight - 1;
                        break;
                    case scanLeft:
                        moves = column > 0;
                        break;
                    case scanRight:
                        moves = column < glyphColumns - 1;
                        break;
                    default:
                        break;
                }
                if (!moves) break;
                consoleGridCell(column, row);
                switch (scan) {
                    case scanUp:
                        --row;
                        break;
                    case scanDown:
                        ++row;
                        break;
                    case scanLeft:
                        --column;
                        break;
                    default:
                        ++column;
                        break;
                }
                break;
            }
            default:
                break;
        }
        if (changes) endStep(&place);
        if (key == keyEsc || key == keyEnter) return;
    }
}
