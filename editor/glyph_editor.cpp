// The glyph editor: the keys that move the edit cursor and change the
// selected glyph pixel by pixel or as a whole, all in one table.

#include "editor/glyph_editor.h"

#include "editor/browser.h"
#include "editor/character_commands.h"
#include "editor/clipboard.h"
#include "editor/commands.h"
#include "editor/edit_grid.h"
#include "editor/edit_place.h"
#include "editor/font_view.h"
#include "editor/glyph_transforms.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/key_help.h"
#include "editor/layout.h"
#include "editor/preview.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/dos.h"

namespace {

constexpr uint8_t editorHelpColour = colourCyan;

uint8_t* selectedRows() {
    return glyphRow(selectedGlyph(), 0);
}

// --- what the keys do at the edit cursor ----------------------------------
bool togglePixel(EditPlace* place) {
    selectedRows()[place->row] ^= static_cast<uint8_t>(0x80 >> place->column);
    return false;
}

// A move takes the cursor's cross away by writing its cell again.
void moveCursor(EditPlace* place, int16_t dColumn, int16_t dRow) {
    consoleGridCell(place->column, place->row);
    place->column = static_cast<int16_t>(place->column + dColumn);
    place->row = static_cast<int16_t>(place->row + dRow);
}

bool cursorUp(EditPlace* place) {
    if (place->row > 0) moveCursor(place, 0, -1);
    return false;
}

bool cursorDown(EditPlace* place) {
    if (place->row < workspace.charHeight - 1) moveCursor(place, 0, 1);
    return false;
}

bool cursorLeft(EditPlace* place) {
    if (place->column > 0) moveCursor(place, -1, 0);
    return false;
}

bool cursorRight(EditPlace* place) {
    if (place->column < glyphColumns - 1) moveCursor(place, 1, 0);
    return false;
}

// Undo and redo move the cursor back to where a step on this glyph was made.
bool undo(EditPlace* place) {
    undoStep(place);
    return false;
}

bool redo(EditPlace* place) {
    redoStep(place);
    return false;
}

bool preview(EditPlace*) {
    showPreview();
    backToWorkingScreen();
    return false;
}

bool copy(EditPlace*) {
    if (copyGlyphs(selectedGlyph(), selectedGlyph())) return false;
    showNoMemoryError();
    showEditorHelp();
    return false;
}

bool paste(EditPlace* place) {
    pasteGlyphs(place);
    return false;
}

bool insertRow(EditPlace* place) {
    insertRowAt(selectedRows(), workspace.charHeight, place->row);
    return false;
}

bool deleteRow(EditPlace* place) {
    deleteRowAt(selectedRows(), workspace.charHeight, place->row);
    return false;
}

bool keyHelp(EditPlace*) {
    showKeyHelp();
    backToWorkingScreen();
    return false;
}

bool characters(EditPlace* place) {
    beginStep(false);
    editGlyphCharacters();
    endStep(place);
    showEditorHelp();
    return false;
}

// --- the table -------------------------------------------------------------
// The adapter's character set draws these as arrows.
constexpr char upLegend[] = {24, ' ', 'U', 'p', 0};
constexpr char downLegend[] = {25, ' ', 'D', 'o', 'w', 'n', 0};
constexpr char leftLegend[] = {27, ' ', 'L', 'e', 'f', 't', 0};
constexpr char rightLegend[] = {26, ' ', 'R', 'i', 'g', 'h', 't', 0};

constexpr uint8_t byRows = onGlyphs | byTransform;

constexpr Command editorKeys[] = {
    {{upLegend, 0, 1}, scanUp, extendedKey, 0, {.run = cursorUp}, "arrows\tmove the edit cursor"},
    {{downLegend, 0, 7}, scanDown, extendedKey, 0, {.run = cursorDown}},
    {{leftLegend, 0, 15}, scanLeft, extendedKey, 0, {.run = cursorLeft}},
    {{rightLegend, 0, 24}, scanRight, extendedKey, 0, {.run = cursorRight}},
    {{"<Space> Toggle bit", 0, 33},
     keySpace,
     onGlyphs,
     gridOneCell,
     {.run = togglePixel},
     "Space\ttoggle the pixel"},
    {{"I Invert", 0, 53}, 'I', byRows, gridCellsAsText, {.transform = invertRows}, "I\tinvert"},
    {{"U Move up", 0, 63},
     'U',
     byRows,
     gridWhole,
     {.transform = moveRowsUp},
     "U D\tmove up / down a row"},
    {{"D Move down", 1, 1}, 'D', byRows, gridWhole, {.transform = moveRowsDown}},
    {{"C Clear", 1, 15}, 'C', byRows, gridWhole, {.transform = clearRows}, "C\tclear"},
    {{"V Flip vertical", 1, 24},
     'V',
     byRows,
     gridWhole,
     {.transform = flipRowsVertical},
     "V H\tflip vertical/horizontal"},
    {{"H Flip horizontal", 1, 41}, 'H', byRows, gridWhole, {.transform = flipRowsHorizontal}},
    {{"Esc Quit", 1, 63}, keyEsc, leavesMode, 0, {}, "Esc Enter\tback to the browser"},
    {{}, keyEnter, leavesMode, 0, {}},
    {{}, scanF10, extendedKey, 0, {.run = preview}, "F10\tpreview the font as text"},
    {{}, keyCtrlZ, 0, 0, {.run = undo}, "Ctrl+Z Ctrl+Y\tundo / redo"},
    {{}, keyCtrlY, 0, 0, {.run = redo}},
    {{}, keyCtrlC, 0, 0, {.run = copy}, "Ctrl+C Ctrl+V\tcopy / paste the glyph"},
    {{}, keyCtrlV, 0, 0, {.run = paste}},
    {{}, keyCtrlU, 0, 0, {.run = characters}, "Ctrl+U\tUnicode characters"},
    {{},
     scanCtrlUp,
     extendedKey | byRows,
     gridWhole,
     {.transform = slideRowsUp},
     "Ctrl+arrows\tslide a pixel, wrapped"},
    {{}, scanCtrlDown, extendedKey | byRows, gridWhole, {.transform = slideRowsDown}},
    {{}, scanCtrlLeft, extendedKey | byRows, gridWhole, {.transform = slideRowsLeft}},
    {{}, scanCtrlRight, extendedKey | byRows, gridWhole, {.transform = slideRowsRight}},
    {{}, 'B', byRows, gridWhole, {.transform = boldRows}, "B\tbold"},
    {{}, scanIns, extendedKey | onGlyphs, gridWhole, {.run = insertRow}, "Ins\tinsert a blank row"},
    {{},
     scanDel,
     extendedKey | onGlyphs,
     gridWhole,
     {.run = deleteRow},
     "Del\tdelete the cursor's row"},
    {{}, '?', 0, 0, {.run = keyHelp}, "?\tthis page"},
};
// The legend rows' widths in cells.
constexpr uint8_t legendCells[2] = {77, 76};
static_assert(legendFits(editorKeys, legendCells),
              "the glyph editor's legend texts fit their rows");
static_assert(keysDistinct(editorKeys), "each key of the glyph editor does one thing");
static_assert(helpFits(editorKeys, helpKeyColumns, helpColumns),
              "the glyph editor's help lines fit the key help page");

// A drag in the grid is under way: its step stays open until the button
// comes up, or a key comes first (the step then ends before the key acts).
bool painting = false;

void endPainting(const EditPlace* place) {
    if (!painting) return;
    painting = false;
    endStep(place);
}

// The grid cell under screen pixel (x, y), at a row in use: true with
// `cell` set.
bool gridCellAt(int16_t x, int16_t y, EditPlace* cell) {
    if (x < gridLeftX || y < gridTopY) return false;
    const int16_t column = static_cast<int16_t>((x - gridLeftX) / cellWidth);
    const int16_t row = static_cast<int16_t>((y - gridTopY) / gridCellHeight());
    if (column >= glyphColumns || row >= workspace.charHeight) return false;
    *cell = {column, row};
    return true;
}

// The mouse's cell: pixel `cell` of the glyph edited takes `value`, drawn
// where it changes; the cursor moves there. (Not inlined: a press and every
// step of a drag share it, which keeps the DOS program smaller.)
__attribute__((noinline)) void mouseCell(EditPlace cell, bool value, EditPlace* place) {
    consoleGridCell(place->column, place->row);
    *place = cell;
    const int32_t character = selectedGlyph();
    uint8_t* row = glyphRow(character, cell.row);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> cell.column);
    if (((*row & bit) != 0) == value) return;
    *row ^= bit;
    showFontChange({character, 0, gridOneCell, 0, cell});
}

// A drag in the grid from the cell under the cursor to `to`: the cursor
// goes there cell by cell along the line between them, and each cell it
// passes takes `value`, so that a quick move (the pointer jumping several
// cells between two changes) leaves no gap.
void paintTo(EditPlace to, bool value, EditPlace* place) {
    const int across =
        to.column > place->column ? to.column - place->column : place->column - to.column;
    const int down = to.row > place->row ? place->row - to.row : to.row - place->row;
    const int stepColumn = to.column > place->column ? 1 : -1;
    const int stepRow = to.row > place->row ? 1 : -1;
    int error = across + down;
    EditPlace cell = *place;
    while (cell.column != to.column || cell.row != to.row) {
        const int twice = 2 * error;
        if (twice >= down) {
            error += down;
            cell.column = static_cast<int16_t>(cell.column + stepColumn);
        }
        if (twice <= across) {
            error += across;
            cell.row = static_cast<int16_t>(cell.row + stepRow);
        }
        mouseCell(cell, value, place);
    }
}

// The mouse in the glyph editor: a press on a grid cell moves the cursor
// there and toggles it (the left button) or clears it (the right); while the
// button is held every cell the pointer passes takes that value; press to
// release is one step of the history. A left click on a glyph of the panel
// leaves the editor with that glyph selected, on a key's legend text it does
// what the key does. True to leave the editor.
bool editorMouse(const MouseEvent& mouse, EditPlace* place, uint8_t*) {
    static uint8_t held = 0;
    static bool value = false;
    // Shift (mouseShift) is no button here.
    const uint8_t buttons = static_cast<uint8_t>(mouse.buttons & (mouseLeft | mouseRight));
    const uint8_t pressed = static_cast<uint8_t>(buttons & ~held);
    held = buttons;
    const int32_t character = selectedGlyph();
    EditPlace cell;
    if (painting) {
        if (buttons == 0) {
            painting = false;
            endStep(place);
            return false;
        }
        if (gridCellAt(mouse.x, mouse.y, &cell)) paintTo(cell, value, place);
        return false;
    }
    if (!pressed) return false;
    if (gridCellAt(mouse.x, mouse.y, &cell)) {
        beginStep(false);
        noteGlyph(character);
        value = (pressed & mouseLeft) &&
                !(*glyphRowToRead(character, cell.row) & (0x80 >> cell.column));
        mouseCell(cell, value, place);
        painting = true;
        return false;
    }
    if (!(pressed & mouseLeft)) return false;
    const int16_t glyph = glyphAt(mouse.x, mouse.y);
    if (glyph >= 0) {
        selectGlyph(glyph);
        return true;
    }
    if (const Command* key = legendKeyAt(editorKeys, mouse.x, mouse.y)) {
        if (key->flags & leavesMode) return true;
        runCommand(*key, place);
    }
    return false;
}

void drawCursorEachPass(EditPlace* place) {
    drawEditCursor(place->column, place->row);
}

void endPaintingBeforeKey(EditPlace* place) {
    endPainting(place);
}

constexpr CommandMode editorMode = {editorKeys, sizeof editorKeys / sizeof *editorKeys,
                                    drawCursorEachPass, editorMouse, endPaintingBeforeKey};

}  // namespace

const Legend editorLegend = {editorKeys,
                             sizeof editorKeys / sizeof *editorKeys,
                             {legendCells[0], legendCells[1]},
                             editorHelpColour};

const Command* editorCommands(size_t* count) {
    *count = sizeof editorKeys / sizeof *editorKeys;
    return editorKeys;
}

void showEditorHelp() {
    showLegend(editorLegend);
}

void editGlyph() {
    showEditorHelp();
    EditPlace place = {0, 0};
    runCommandLoop(editorMode, &place);
    endPainting(&place);
}
