// Start-up: the adapter check, the title screen, the working screen's frames
// and the main loop with its exit question.
#include "editor/startup.h"

#include <stdlib.h>

#include "editor/browser.h"
#include "editor/edit_grid.h"
#include "editor/font_file_commands.h"
#include "editor/font_view.h"
#include "editor/glyph_editor.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/key_help.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/program.h"

namespace {

// Active display codes of INT 10h AX=1A00h that mean an EGA or VGA.
enum DisplayCode : uint8_t {
    displayEgaColour = 0x04,
    displayEgaMono = 0x05,
    displayVgaMono = 0x07,
    displayVgaColour = 0x08,
};

constexpr char productName[] = "GLYMORA";
constexpr uint8_t titleNameRow = 4;
constexpr uint8_t titleNameColumn = 10;
constexpr uint8_t titleVersionRow = 18;
constexpr uint8_t titleVersionColumn = 34;
constexpr uint8_t titleNoticeRow = 20;
constexpr uint8_t titleNoticeColumn = 25;
constexpr char titleVersion[] = "Version 3.0";
constexpr char titleNotice[] = "Copyright 2026 Glymora Makers";
static_assert(sizeof titleNotice - 1 == 29);
constexpr int titleSeconds = 2;
// Big characters are 8 cells wide with one empty column between them.
constexpr uint8_t bigCharAdvance = 9;

constexpr int16_t startHeight = 14;

// Set when showTitle or runEditor gets no memory. Both return nothing, so glyphStoreUnavailable is
// how a caller learns of it.
bool storeMissing = false;

}  // namespace

AdapterClass adapterFromDisplayCode(uint8_t activeDisplay) {
    switch (activeDisplay) {
        case displayEgaColour:
            return adapterEgaColour;
        case displayEgaMono:
            return adapterEgaMono;
        case displayVgaMono:
            return adapterVgaMono;
        case displayVgaColour:
            return adapterVgaColour;
        default:
            return adapterNone;
    }
}

AdapterClass adapterFromEgaInfo(uint8_t bl, uint8_t bh) {
    // BL coming back with the request value means the BIOS did not answer the call, so there is no
    // EGA.
    if (bl == egaInfoRequest) return adapterNone;
    return bh == 0 ? adapterEgaColour : adapterEgaMono;
}

// A supported display combination call settles the matter, even when its code maps to adapterNone.
// The EGA query is made only when that call is not supported.
AdapterClass detectAdapter() {
    DisplayCombination combination = queryDisplayCombination();
    if (combination.al == displayCombinationSupported)
        return adapterFromDisplayCode(combination.activeDisplay);
    EgaInfo info = queryEgaInfo();
    return adapterFromEgaInfo(info.bl, info.bh);
}

bool glyphStoreUnavailable() {
    return storeMissing;
}

void drawBigText(const char* text, uint8_t row, uint8_t column, uint8_t colour) {
    static constexpr char block[] = {static_cast<char>(fullBlockChar), '\0'};
    for (const char* p = text; *p != '\0'; ++p) {
        uint8_t code = static_cast<uint8_t>(*p);
        for (int j = 0; j < 8; ++j) {
            uint8_t bits = *glyphRowToRead(code, j);
            for (int k = 0; k < 8; ++k) {
                setCursor(static_cast<uint8_t>(row + j), static_cast<uint8_t>(column + k),
                          titlePage);
                if (bits & (0x80 >> k)) writeText(block, colour, titlePage);
            }
        }
        column = static_cast<uint8_t>(column + bigCharAdvance);
    }
}

void showTitle() {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);

    GlyphStore titleStore;
    if (!startGlyphStore(&titleStore)) {
        storeMissing = true;
        return;
    }
    workspace.glyphStore = &titleStore;
    loadRom8x8();

    drawBigText(productName, titleNameRow + 1, titleNameColumn + 1, colourBlue);
    drawBigText(productName, titleNameRow, titleNameColumn, colourLightRed);
    setCursor(titleVersionRow, titleVersionColumn, titlePage);
    writeText(titleVersion, colourLightBlue, titlePage);
    setCursor(titleNoticeRow, titleNoticeColumn, titlePage);
    writeText(titleNotice, colourLightBlue, titlePage);
    setDisplayPage(titlePage);
    sleepSeconds(titleSeconds);

    freeGlyphStore(&titleStore);
    workspace.glyphStore = nullptr;
}

int confirmExit() {
    return askYesNo("Exit GLYMORA? (y/N) ", helpFirstRow, true) ? 1 : 0;
}

namespace {

// The font named at start, opened as F4 opens one (one step of the history,
// the font to compare changes with; its error as F4 shows it).
void openStartFont(const char* name) {
    drawEditGrid();
    drawSelectionBox();
    // The reading message then stands alone on its row, as after F4's prompt.
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setDisplayPage(workPage);
    typedFileName(name, workspace.readName, sizeof workspace.readName);
    beginStep(true);
    const bool loaded = loadNamedFontFile(name);
    endStep(nullptr);
    if (loaded)
        markFontUnchanged();
    else
        showWholePanel();
}

}  // namespace

void runEditor(const char* startFont) {
    useKeyHelpTables(browserLegend, editorLegend);
    drawWorkingFrames();

    static GlyphStore editorStore;
    if (!startGlyphStore(&editorStore)) {
        storeMissing = true;
        return;
    }
    workspace.glyphStore = &editorStore;
    workspace.charHeight = startHeight;
    if (!startHistory()) {
        // Too little memory for the undo history's five whole-font steps.
        freeGlyphStore(&editorStore);
        workspace.glyphStore = nullptr;
        storeMissing = true;
        return;
    }
    loadRom8x14();
    useLegend(browserLegend);
    showWholePanel();
    workspace.boxX = firstBoxX;
    workspace.boxY = firstBoxY;
    workspace.selectedChar = 0;
    if (startFont != nullptr) openStartFont(startFont);

    for (;;) {
        drawEditGrid();
        setDisplayPage(workPage);
        // From here on closing the window asks the exit question.
        // From here on closing the window is a key that asks the exit question.
        setExitQuestion(confirmExit);
        setCloseIsKey(true);
        int16_t key = browseFont();
        if (key == keyEnter) {
            drawEditGrid();
            editGlyph();
        } else if (key == keyEsc && confirmExit()) {
            break;
        }
    }

    setCloseIsKey(false);
    setExitQuestion(nullptr);
    endHistory();
    freeGlyphStore(&editorStore);
    workspace.glyphStore = nullptr;
}
