// The font browser: the selection box over the font panel and the keys that
// run the font commands, all in one table.
#include <stdio.h>

#include "editor/editor.h"
#include "editor/key_table.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace {

constexpr int16_t boxWidth = 12;
constexpr int16_t boxHeight = 19;
// The moves go on only while the box's left edge lies beyond boxFirstX and
// before boxLastX (panel columns 0 and 32), its top edge beyond boxFirstY and
// before boxLastY (panel rows 0 and 7).
constexpr int16_t boxFirstX = firstBoxX;
constexpr int16_t boxLastX = boxFirstX + slotStepX * (panelColumns - 1);
constexpr int16_t boxFirstY = 8;
constexpr int16_t boxLastY = 147;
constexpr int16_t lastChar = glyphCount - 1;
// From this character on there is none 33 further on.
constexpr int16_t firstCharWithoutRowBelow = glyphCount - panelColumns;
static_assert(boxLastX == 617 && firstCharWithoutRowBelow == 223);

void drawBox(uint8_t colour) {
    drawFrame(workspace.boxX, workspace.boxY, static_cast<int16_t>(workspace.boxX + boxWidth),
              static_cast<int16_t>(workspace.boxY + boxHeight), colour);
}

void moveBox(int16_t dx, int16_t dy, int16_t dChar) {
    drawBox(colourBlack);
    workspace.boxX = static_cast<int16_t>(workspace.boxX + dx);
    workspace.boxY = static_cast<int16_t>(workspace.boxY + dy);
    workspace.selectedChar = static_cast<int16_t>(workspace.selectedChar + dChar);
}

bool isVga() {
    return workspace.adapterClass > adapterEgaColour;
}

// --- the commands: each gives true when it loaded or saved the font -------
constexpr FontChange everyGlyphRedrawn = {everyGlyph, 0, gridOutlinesBack, 0, {}};

bool loadCga() {
    loadRom8x8();
    noteShownFontName("CGA (8x8)");
    showFontChange({everyGlyph, showsName, gridOutlinesBack, 0, {}});
    return true;
}

bool loadEga() {
    loadRom8x14();
    showFontChange(everyGlyphRedrawn);
    return true;
}

bool loadVga() {
    loadRom8x16();
    showFontChange(everyGlyphRedrawn);
    return true;
}

bool loadFile() {
    if (loadFontFile()) return true;
    // The panel again, and with it the legend over the error message.
    drawFontPanel();
    return false;
}

bool setHeight() {
    setCharHeight();
    return false;
}

bool moveUp() {
    shiftFontUp();
    return false;
}

bool moveDown() {
    shiftFontDown();
    return false;
}

bool selectLeft() {
    if (workspace.boxX > boxFirstX) moveBox(-slotStepX, 0, -1);
    return false;
}

bool selectRight() {
    if (workspace.boxX < boxLastX && workspace.selectedChar < lastChar) moveBox(slotStepX, 0, 1);
    return false;
}

bool selectUp() {
    if (workspace.boxY > boxFirstY) moveBox(0, -slotStepY, -panelColumns);
    return false;
}

bool selectDown() {
    if (workspace.boxY < boxLastY && workspace.selectedChar < firstCharWithoutRowBelow)
        moveBox(0, slotStepY, panelColumns);
    return false;
}

bool preview() {
    showPreview(false);
    return false;
}

bool undo() {
    undoStep(nullptr);
    return false;
}

bool redo() {
    redoStep(nullptr);
    return false;
}

bool copy() {
    copyGlyph();
    return false;
}

bool paste() {
    pasteGlyph(nullptr);
    return false;
}

constexpr char addGlyphsQuestion[] = "Add glyphs 256-511? (y/N) ";

// The bank from `start` in the panel, with the info box's glyph line.
void showBank(int32_t start) {
    workspace.bankStart = start;
    drawFontInfo();
    drawFontPanel();
}

// PgDn: the next 256 glyphs; past the last of a 256-glyph font, a second
// half of blank glyphs when the user says so (one step of the history).
bool nextBank() {
    GlyphStore* store = workspace.glyphStore;
    const int32_t next = workspace.bankStart + glyphCount;
    if (next < store->glyphCount) {
        showBank(next);
        return false;
    }
    if (store->glyphCount != glyphCount) return false;
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpFirstRow, helpColumn, workPage);
    consoleWrite("%s", addGlyphsQuestion);
    if (!readYesNoAnswer()) {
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

bool previousBank() {
    if (workspace.bankStart >= glyphCount) showBank(workspace.bankStart - glyphCount);
    return false;
}

bool characters() {
    editGlyphCharacters();
    showBrowserHelp();
    return false;
}

// --- the table -------------------------------------------------------------
enum BrowserKeyFlags : uint8_t {
    extendedKey = 0x01,     // `code` is the scan code that follows a 0
    changesFont = 0x02,     // one step of the history, on the whole font
    marksUnchanged = 0x04,  // a true from `run`: the font is the one to compare changes with
    vgaOnly = 0x08,         // does nothing on an EGA, where its legend is grey
    leavesBrowser = 0x10,   // browseFont gives the key back
};

struct BrowserKey {
    LegendText legend;
    uint8_t code;
    uint8_t flags;
    bool (*run)();
};

constexpr uint8_t enterArrowChar = 17;
// Character 17 and byte D9h together draw the Enter key's symbol.
constexpr char enterLegend[] = {enterArrowChar, '\xD9', ' ', 'E', 'd', 'i', 't', 0};

constexpr BrowserKey browserKeys[] = {
    {{"F1 Load 8x8", 0, 0}, scanF1, extendedKey | changesFont | marksUnchanged, loadCga},
    {{"F2 Load 8x14", 0, 16}, scanF2, extendedKey | changesFont | marksUnchanged, loadEga},
    {{"F3 Load 8x16", 0, 33},
     scanF3,
     extendedKey | changesFont | marksUnchanged | vgaOnly,
     loadVga},
    {{"F4 Load User", 0, 49}, scanF4, extendedKey | changesFont | marksUnchanged, loadFile},
    {{"F5 Save As C", 0, 64}, scanF5, extendedKey | marksUnchanged, saveFontAsC},
    {{"F6 Save As Bin", 1, 0}, scanF6, extendedKey | marksUnchanged, saveFontFile},
    {{"F7 Set Height", 1, 16}, scanF7, extendedKey | changesFont, setHeight},
    {{"F8 Up", 1, 33}, scanF8, extendedKey | changesFont, moveUp},
    {{"F9 Down", 1, 42}, scanF9, extendedKey | changesFont, moveDown},
    {{enterLegend, 1, 54}, keyEnter, leavesBrowser, nullptr},
    {{"Esc Quit", 1, 68}, keyEsc, leavesBrowser, nullptr},
    {{}, scanLeft, extendedKey, selectLeft},
    {{}, scanRight, extendedKey, selectRight},
    {{}, scanUp, extendedKey, selectUp},
    {{}, scanDown, extendedKey, selectDown},
    {{}, scanF10, extendedKey, preview},
    {{}, keyCtrlZ, 0, undo},
    {{}, keyCtrlY, 0, redo},
    {{}, keyCtrlC, 0, copy},
    {{}, keyCtrlV, 0, paste},
    {{}, scanPgDn, extendedKey | changesFont, nextBank},
    {{}, scanPgUp, extendedKey, previousBank},
    {{}, keyCtrlU, changesFont, characters},
};
// The legend rows' widths in cells.
constexpr uint8_t legendCells[2] = {76, 77};

const BrowserKey* browserKey(uint8_t code, bool extended) {
    for (const BrowserKey& key : browserKeys)
        if (key.code == code && ((key.flags & extendedKey) != 0) == extended) return &key;
    return nullptr;
}

void runKey(const BrowserKey& key) {
    if (key.flags & changesFont) beginStep(true);
    const bool done = (key.flags & vgaOnly) && !isVga() ? false : key.run();
    if (key.flags & changesFont) endStep(nullptr);
    // A font just loaded or saved is the one to compare later changes with.
    if (done && (key.flags & marksUnchanged)) markFontUnchanged();
}

// A mouse change in the browser: a left click on a glyph selects it (on the
// selected one it opens the glyph editor), on a key's legend text it does
// what the key does; the wheel moves the selection a row. Gives the key
// browseFont gives back, or 0.
uint8_t browserMouse(const MouseEvent& mouse) {
    static uint8_t held = 0;
    const uint8_t pressed = static_cast<uint8_t>(mouse.buttons & ~held);
    held = mouse.buttons;
    if (mouse.wheel > 0) selectUp();
    if (mouse.wheel < 0) selectDown();
    if (!(pressed & mouseLeft)) return 0;
    const int16_t glyph = glyphAt(mouse.x, mouse.y);
    if (glyph >= 0) {
        if (glyph == workspace.selectedChar) return keyEnter;
        selectGlyph(glyph);
        return 0;
    }
    if (const BrowserKey* key = legendKeyAt(browserKeys, mouse.x, mouse.y)) {
        if (key->flags & leavesBrowser) return key->code;
        runKey(*key);
    }
    return 0;
}

}  // namespace

int16_t glyphAt(int16_t x, int16_t y) {
    const int16_t dx = static_cast<int16_t>(x - firstBoxX),
                  dy = static_cast<int16_t>(y - firstBoxY);
    if (dx < 0 || dy < 0 || dx % slotStepX > boxWidth || dy % slotStepY > boxHeight) return -1;
    const int16_t column = dx / slotStepX, row = dy / slotStepY;
    const int16_t glyph = static_cast<int16_t>(row * panelColumns + column);
    return column < panelColumns && glyph < glyphCount ? glyph : -1;
}

void selectGlyph(int16_t glyph) {
    drawBox(colourBlack);
    workspace.boxX = static_cast<int16_t>(firstBoxX + slotStepX * (glyph % panelColumns));
    workspace.boxY = static_cast<int16_t>(firstBoxY + slotStepY * (glyph / panelColumns));
    workspace.selectedChar = glyph;
}

void showBrowserHelp() {
    writeLegendRow(browserKeys, 0, legendCells[0], colourGreen);
    if (!isVga()) {
        for (const BrowserKey& key : browserKeys) {
            if (!(key.flags & vgaOnly)) continue;
            setCursor(helpFirstRow, static_cast<uint8_t>(helpColumn + key.legend.column), workPage);
            writeText(key.legend.text, colourLightGrey, workPage);
        }
    }
    writeLegendRow(browserKeys, 1, legendCells[1], colourGreen);
}

void drawSelectionBox() {
    drawBox(colourLightGrey);
}

void showWhereUserIs() {
    char line[fileNameBufferBytes + 40];
    const int32_t glyph = selectedGlyph();
    snprintf(line, sizeof line, "GLYMORA - %s - character %ld (%02lXh)", shownFontName(),
             static_cast<long>(glyph), static_cast<unsigned long>(glyph));
    const TitleFacts facts = {workspace.glyphStore, glyph, fontChanged(), fontState()};
    showTitleLine(line, facts);
}

int16_t browseFont() {
    showBrowserHelp();
    for (;;) {
        drawBox(colourLightGrey);
        showWhereUserIs();
        MouseEvent mouse;
        if (waitForKeyOrMouse(&mouse)) {
            const uint8_t leave = browserMouse(mouse);
            if (leave) return leave;
            continue;
        }
        uint8_t code = readKey();
        const bool extended = code == keyExtended;
        if (extended) code = readKey();
        const BrowserKey* key = browserKey(code, extended);
        if (key == nullptr) continue;
        if (key->flags & leavesBrowser) return key->code;
        runKey(*key);
    }
}
