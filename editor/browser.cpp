// The font browser: the selection box over the font panel and the keys that
// run the font commands, all in one table.
#include "editor/browser.h"

#include <stdio.h>
#include <string.h>

#include "editor/c_export.h"
#include "editor/character_commands.h"
#include "editor/clipboard.h"
#include "editor/commands.h"
#include "editor/edit_grid.h"
#include "editor/edit_place.h"
#include "editor/font_commands.h"
#include "editor/font_file_commands.h"
#include "editor/font_view.h"
#include "editor/glyph_transforms.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/info_box.h"
#include "editor/key_help.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/preview.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/selection.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace {

constexpr int16_t boxWidth = 12;
constexpr int16_t boxHeight = 19;
// The moves go on only while the box's left edge lies beyond firstBoxX and
// before lastBoxX (panel columns 0 and 32), its top edge beyond firstBoxY and
// before lastBoxY (panel rows 0 and 7).
constexpr int16_t panelRows = (glyphCount + panelColumns - 1) / panelColumns;
constexpr int16_t lastBoxX = firstBoxX + slotStepX * (panelColumns - 1);
constexpr int16_t lastBoxY = firstBoxY + slotStepY * (panelRows - 1);
constexpr int16_t lastChar = glyphCount - 1;
// From this character on there is none 33 further on.
constexpr int16_t firstCharWithoutRowBelow = glyphCount - panelColumns;
static_assert(lastBoxX == 617 && lastBoxY == 146 && firstCharWithoutRowBelow == 223);

void drawBox(uint8_t colour) {
    drawFrame(workspace.boxX, workspace.boxY, static_cast<int16_t>(workspace.boxX + boxWidth),
              static_cast<int16_t>(workspace.boxY + boxHeight), colour);
}

// --- the range ---------------------------------------------------------------
// The range's glyphs in the bank shown (selection.h), but for the selected
// one, are marked by a light blue frame where the selection box would stand
// around them (the panel never draws there); `marked` says which places of
// the panel have one drawn.
uint8_t marked[glyphCount / 8];
// The range the info box shows (last < first: none).
int32_t infoFirst = 0, infoLast = -1;

uint8_t placeBit(int16_t place) {
    return static_cast<uint8_t>(1 << (place & 7));
}

void unmark(int16_t place) {
    marked[place >> 3] = static_cast<uint8_t>(marked[place >> 3] & ~placeBit(place));
}

// The marks drawn or taken away where the range has changed, and the info
// box's line with it.
void showRange() {
    int32_t first = 0, last = -1;
    selectedRange(&first, &last);
    for (int16_t place = 0; place < glyphCount; ++place) {
        const int32_t glyph = shownGlyph(place);
        const bool want = place != workspace.selectedChar && glyph >= first && glyph <= last;
        if (((marked[place >> 3] & placeBit(place)) != 0) == want) continue;
        marked[place >> 3] = static_cast<uint8_t>(marked[place >> 3] ^ placeBit(place));
        const int16_t x = static_cast<int16_t>(firstBoxX + slotStepX * (place % panelColumns));
        const int16_t y = static_cast<int16_t>(firstBoxY + slotStepY * (place / panelColumns));
        drawFrame(x, y, static_cast<int16_t>(x + boxWidth), static_cast<int16_t>(y + boxHeight),
                  want ? colourLightBlue : colourBlack);
    }
    if (first == infoFirst && last == infoLast) return;
    infoFirst = first;
    infoLast = last;
    showGlyphsInfo();
}

void startRange() {
    if (rangeAnchor < 0) rangeAnchor = selectedGlyph();
}

void eraseBox() {
    drawBox(colourBlack);
    unmark(workspace.selectedChar);
}

void moveBox(int16_t dx, int16_t dy, int16_t dChar) {
    eraseBox();
    workspace.boxX = static_cast<int16_t>(workspace.boxX + dx);
    workspace.boxY = static_cast<int16_t>(workspace.boxY + dy);
    workspace.selectedChar = static_cast<int16_t>(workspace.selectedChar + dChar);
}

// --- the commands: each gives true when it loaded or saved the font -------
constexpr FontChange everyGlyphRedrawn = {everyGlyph, 0, gridOutlinesBack, 0, {}};

bool loadCga(EditPlace*) {
    loadRom8x8();
    noteShownFontName("CGA (8x8)");
    showFontChange({everyGlyph, showsName, gridOutlinesBack, 0, {}});
    return true;
}

bool loadEga(EditPlace*) {
    loadRom8x14();
    showFontChange(everyGlyphRedrawn);
    return true;
}

bool loadVga(EditPlace*) {
    loadRom8x16();
    showFontChange(everyGlyphRedrawn);
    return true;
}

bool loadFile(EditPlace*) {
    if (loadFontFile()) return true;
    // The panel again, and with it the legend over the error message.
    showWholePanel();
    return false;
}

bool takeGlyphs(EditPlace*) {
    takeGlyphsFromFile();
    showBrowserHelp();
    return false;
}

bool setHeight(EditPlace*) {
    setCharHeight();
    return false;
}

bool moveUp(EditPlace*) {
    shiftFontUp();
    return false;
}

bool moveDown(EditPlace*) {
    shiftFontDown();
    return false;
}

bool selectLeft(EditPlace*) {
    if (workspace.boxX > firstBoxX) moveBox(-slotStepX, 0, -1);
    return false;
}

bool selectRight(EditPlace*) {
    if (workspace.boxX < lastBoxX && workspace.selectedChar < lastChar) moveBox(slotStepX, 0, 1);
    return false;
}

bool selectUp(EditPlace*) {
    if (workspace.boxY > firstBoxY) moveBox(0, -slotStepY, -panelColumns);
    return false;
}

bool selectDown(EditPlace*) {
    if (workspace.boxY < lastBoxY && workspace.selectedChar < firstCharWithoutRowBelow)
        moveBox(0, slotStepY, panelColumns);
    return false;
}

// An arrow (the key of the command, commandKey) drops the range and moves
// the selection; with Shift it extends the range (from the selected glyph
// when there was none).
bool arrow(EditPlace*) {
    if (commandKey & shiftedScan) {
        startRange();
    } else {
        rangeAnchor = -1;
    }
    switch (commandKey & ~shiftedScan) {
        case scanLeft:
            return selectLeft(nullptr);
        case scanRight:
            return selectRight(nullptr);
        case scanUp:
            return selectUp(nullptr);
        default:
            return selectDown(nullptr);
    }
}

bool preview(EditPlace*) {
    showPreview();
    backToWorkingScreen();
    return false;
}

bool undo(EditPlace*) {
    undoStep(nullptr);
    return false;
}

bool redo(EditPlace*) {
    redoStep(nullptr);
    return false;
}

bool copy(EditPlace*) {
    copySelection();
    showBrowserHelp();
    return false;
}

bool paste(EditPlace*) {
    pasteGlyphs(nullptr);
    return false;
}

constexpr char addGlyphsQuestion[] = "Add glyphs 256-511? (y/N) ";

// The bank from `start` in the panel, with the info box's glyph line.
void showBank(int32_t start) {
    workspace.bankStart = start;
    drawFontInfo();
    showWholePanel();
}

// PgDn: the next 256 glyphs; past the last of a 256-glyph font, a second
// half of blank glyphs when the user says so (one step of the history).
bool nextBank(EditPlace*) {
    GlyphStore* store = workspace.glyphStore;
    const int32_t next = workspace.bankStart + glyphCount;
    if (next < store->glyphCount) {
        showBank(next);
        return false;
    }
    if (store->glyphCount != glyphCount) return false;
    if (!askYesNo(addGlyphsQuestion, helpFirstRow, true)) {
        showBrowserHelp();
        return false;
    }
    if (!reserveGlyphs(store, 2 * glyphCount, workspace.charHeight)) {
        showNoMemoryError();
        showBrowserHelp();
        return false;
    }
    noteFontDetails();
    store->glyphCount = 2 * glyphCount;
    showBank(next);
    return false;
}

bool previousBank(EditPlace*) {
    if (workspace.bankStart >= glyphCount) showBank(workspace.bankStart - glyphCount);
    return false;
}

// Ctrl+G: the glyph of a character or number typed, shown in its bank and
// selected (the range dropped).
bool goToGlyph(EditPlace*) {
    const int32_t glyph = askGlyphToGoTo();
    if (glyph >= 0) {
        rangeAnchor = -1;
        const int32_t bank = glyph - glyph % glyphCount;
        if (bank != workspace.bankStart) showBank(bank);
        selectGlyph(static_cast<int16_t>(glyph - bank));
    }
    showBrowserHelp();
    return false;
}

bool keyHelp(EditPlace*) {
    showKeyHelp();
    backToWorkingScreen();
    return false;
}

bool characters(EditPlace*) {
    editGlyphCharacters();
    showBrowserHelp();
    return false;
}

// --- the table -------------------------------------------------------------
bool saveAsC(EditPlace*) {
    return saveFontAsC();
}

bool saveBinary(EditPlace*) {
    return saveFontFile();
}

constexpr uint8_t enterArrowChar = 17;
// Character 17 and byte D9h together draw the Enter key's symbol.
constexpr char enterLegend[] = {enterArrowChar, '\xD9', ' ', 'E', 'd', 'i', 't', 0};

constexpr uint8_t loads = extendedKey | wholeFontStep | marksUnchanged;
constexpr uint8_t byRows = onGlyphs | byTransform;

constexpr Command browserKeys[] = {
    {{"F1 Load 8x8", 0, 0},
     scanF1,
     loads,
     0,
     {.run = loadCga},
     "F1 F2 F3\tload ROM 8x8, 8x14, 8x16"},
    {{"F2 Load 8x14", 0, 16}, scanF2, loads, 0, {.run = loadEga}},
    {{"F3 Load 8x16", 0, 33}, scanF3, loads | vgaOnly, 0, {.run = loadVga}},
    {{"F4 Load User", 0, 49}, scanF4, loads, 0, {.run = loadFile}, "F4\tload a font file"},
    {{"F5 Save As C", 0, 64},
     scanF5,
     extendedKey | marksUnchanged,
     0,
     {.run = saveAsC},
     "F5\tsave as C source"},
    {{"F6 Save As Bin", 1, 0},
     scanF6,
     extendedKey | marksUnchanged,
     0,
     {.run = saveBinary},
     "F6\tsave as a font file"},
    {{"F7 Set Height", 1, 16},
     scanF7,
     extendedKey | wholeFontStep,
     0,
     {.run = setHeight},
     "F7\tset the height (1-32)"},
    {{"F8 Up", 1, 33},
     scanF8,
     extendedKey | wholeFontStep,
     0,
     {.run = moveUp},
     "F8 F9\tevery glyph up / down"},
    {{"F9 Down", 1, 42}, scanF9, extendedKey | wholeFontStep, 0, {.run = moveDown}},
    {{enterLegend, 1, 54}, keyEnter, leavesMode, 0, {}, "Enter\tedit the selected glyph"},
    {{"Esc Quit", 1, 68}, keyEsc, leavesMode, 0, {}, "Esc\tdrop the range, or quit"},
    {{}, scanLeft, extendedKey, 0, {.run = arrow}, "arrows\tmove the selection"},
    {{}, scanRight, extendedKey, 0, {.run = arrow}},
    {{}, scanUp, extendedKey, 0, {.run = arrow}},
    {{}, scanDown, extendedKey, 0, {.run = arrow}},
    {{}, scanShiftLeft, extendedKey, 0, {.run = arrow}, "Shift+arrows\tmark a range"},
    {{}, scanShiftRight, extendedKey, 0, {.run = arrow}},
    {{}, scanShiftUp, extendedKey, 0, {.run = arrow}},
    {{}, scanShiftDown, extendedKey, 0, {.run = arrow}},
    {{}, scanF10, extendedKey, 0, {.run = preview}, "F10\tpreview the font as text"},
    {{}, keyCtrlZ, 0, 0, {.run = undo}, "Ctrl+Z Ctrl+Y\tundo / redo"},
    {{}, keyCtrlY, 0, 0, {.run = redo}},
    {{}, keyCtrlC, 0, 0, {.run = copy}, "Ctrl+C Ctrl+V\tcopy / paste (a range)"},
    {{}, keyCtrlV, 0, 0, {.run = paste}},
    {{},
     scanPgDn,
     extendedKey | wholeFontStep,
     0,
     {.run = nextBank},
     "PgDn PgUp\tnext / previous 256"},
    {{}, scanPgUp, extendedKey, 0, {.run = previousBank}},
    {{}, keyCtrlU, wholeFontStep, 0, {.run = characters}, "Ctrl+U\tUnicode characters"},
    {{}, keyCtrlG, 0, 0, {.run = goToGlyph}, "Ctrl+G\tgo to a character"},
    {{}, scanCtrlF4, extendedKey, 0, {.run = takeGlyphs}, "Ctrl+F4\tglyphs from a font file"},
    // On every glyph of the range (nothing without one), as the glyph
    // editor's keys on its glyph.
    {{},
     'I',
     byRows,
     gridOutlinesBack,
     {.transform = invertRows},
     "I C V H U D B\tthe editor's, on a range"},
    {{}, 'U', byRows, gridOutlinesBack, {.transform = moveRowsUp}},
    {{}, 'D', byRows, gridOutlinesBack, {.transform = moveRowsDown}},
    {{}, 'C', byRows, gridOutlinesBack, {.transform = clearRows}},
    {{}, 'V', byRows, gridOutlinesBack, {.transform = flipRowsVertical}},
    {{}, 'H', byRows, gridOutlinesBack, {.transform = flipRowsHorizontal}},
    {{}, 'B', byRows, gridOutlinesBack, {.transform = boldRows}},
    {{},
     scanCtrlUp,
     extendedKey | byRows,
     gridOutlinesBack,
     {.transform = slideRowsUp},
     "Ctrl+arrows\tslide a range, wrapped"},
    {{}, '?', 0, 0, {.run = keyHelp}, "?\tthis page"},
    {{}, scanCtrlDown, extendedKey | byRows, gridOutlinesBack, {.transform = slideRowsDown}},
    {{}, scanCtrlLeft, extendedKey | byRows, gridOutlinesBack, {.transform = slideRowsLeft}},
    {{}, scanCtrlRight, extendedKey | byRows, gridOutlinesBack, {.transform = slideRowsRight}},
};
// The legend rows' widths in cells.
constexpr uint8_t legendCells[2] = {76, 77};
static_assert(legendFits(browserKeys, legendCells), "the browser's legend texts fit their rows");
static_assert(keysDistinct(browserKeys), "each key of the browser does one thing");
static_assert(helpFits(browserKeys, helpKeyColumns, helpColumns),
              "the browser's help lines fit the key help page");

// A mouse change in the browser: a left click on a glyph selects it (on the
// selected one it opens the glyph editor when the button comes up), a drag
// over the panel makes the range from the glyph pressed to the one under the
// pointer, a click with Shift makes it from the range's start (or the
// selected glyph) to the one clicked; a click on a key's legend text does
// what the key does; the wheel moves the selection a row. True to leave
// the browser with the key in `leave`.
bool browserMouse(const MouseEvent& mouse, EditPlace*, uint8_t* leave) {
    static uint8_t held = 0;
    static int16_t pressedOn = -1;  // the place the left button went down on, while it is held
    static bool openOnRelease = false;
    const uint8_t buttons = static_cast<uint8_t>(mouse.buttons & (mouseLeft | mouseRight));
    const uint8_t pressed = static_cast<uint8_t>(buttons & ~held);
    held = buttons;
    if (mouse.wheel) rangeAnchor = -1;
    if (mouse.wheel > 0) selectUp(nullptr);
    if (mouse.wheel < 0) selectDown(nullptr);
    const int16_t glyph = glyphAt(mouse.x, mouse.y);
    if (!(buttons & mouseLeft)) {
        pressedOn = -1;
        if (!openOnRelease) return false;
        openOnRelease = false;
        *leave = keyEnter;
        return true;
    }
    if (!(pressed & mouseLeft)) {
        if (pressedOn < 0 || glyph < 0 || glyph == workspace.selectedChar) return false;
        openOnRelease = false;
        if (rangeAnchor < 0) rangeAnchor = shownGlyph(pressedOn);
        selectGlyph(glyph);
        return false;
    }
    if (glyph >= 0) {
        pressedOn = glyph;
        if (mouse.buttons & mouseShift) {
            startRange();
        } else {
            openOnRelease = glyph == workspace.selectedChar && rangeAnchor < 0;
            rangeAnchor = -1;
        }
        if (glyph != workspace.selectedChar) selectGlyph(glyph);
        return false;
    }
    if (const Command* key = legendKeyAt(browserKeys, mouse.x, mouse.y)) {
        if (key->flags & leavesMode) {
            *leave = key->code;
            return true;
        }
        runCommand(*key, nullptr);
    }
    return false;
}

void drawBoxEachPass(EditPlace*) {
    showRange();
    drawBox(colourLightGrey);
}

constexpr CommandMode browserMode = {browserKeys, sizeof browserKeys / sizeof *browserKeys,
                                     drawBoxEachPass, browserMouse, nullptr};

}  // namespace

const Legend browserLegend = {browserKeys,
                              sizeof browserKeys / sizeof *browserKeys,
                              {legendCells[0], legendCells[1]},
                              colourGreen};

int16_t glyphAt(int16_t x, int16_t y) {
    const int16_t dx = static_cast<int16_t>(x - firstBoxX),
                  dy = static_cast<int16_t>(y - firstBoxY);
    if (dx < 0 || dy < 0 || dx % slotStepX > boxWidth || dy % slotStepY > boxHeight) return -1;
    const int16_t column = dx / slotStepX, row = dy / slotStepY;
    const int16_t glyph = static_cast<int16_t>(row * panelColumns + column);
    return column < panelColumns && glyph < glyphCount ? glyph : -1;
}

void selectGlyph(int16_t glyph) {
    eraseBox();
    workspace.boxX = static_cast<int16_t>(firstBoxX + slotStepX * (glyph % panelColumns));
    workspace.boxY = static_cast<int16_t>(firstBoxY + slotStepY * (glyph / panelColumns));
    workspace.selectedChar = glyph;
}

const Command* browserCommands(size_t* count) {
    *count = sizeof browserKeys / sizeof *browserKeys;
    return browserKeys;
}

void showBrowserHelp() {
    showLegend(browserLegend);
}

void redrawWorkingScreen() {
    drawWorkingFrames();
    drawFontInfo();
    showWholePanel();
    redrawEditGrid();
    drawSelectionBox();
}

void backToWorkingScreen() {
    redrawWorkingScreen();
    setDisplayPage(workPage);
}

void drawSelectionBox() {
    // The screen has been drawn again whole: no mark stands.
    memset(marked, 0, sizeof marked);
    showRange();
    drawBox(colourLightGrey);
}

int16_t browseFont() {
    showBrowserHelp();
    for (;;) {
        const uint8_t key = runCommandLoop(browserMode, nullptr);
        // Esc drops a range first; the glyph editor opens without one.
        const bool hadRange = rangeAnchor >= 0;
        rangeAnchor = -1;
        if (key == keyEsc && hadRange) continue;
        showRange();
        drawBox(colourLightGrey);
        return key;
    }
}
