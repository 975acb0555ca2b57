// The font browser: the selection box over the font panel and the function
// keys that run the font commands.
#include <stdio.h>

#include "editor/editor.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace {

constexpr int16_t boxWidth = 12;
constexpr int16_t boxHeight = 19;
constexpr int16_t boxStepX = 16;
constexpr int16_t boxStepY = 20;
constexpr int16_t panelColumns = 33;
// The moves go on only while the box's left edge lies beyond boxFirstX and
// before boxLastX (panel columns 0 and 32), its top edge beyond boxFirstY and
// before boxLastY (panel rows 0 and 7).
constexpr int16_t boxFirstX = 105;
constexpr int16_t boxLastX = 617;
constexpr int16_t boxFirstY = 8;
constexpr int16_t boxLastY = 147;
constexpr int16_t lastChar = 255;
// From this character on there is none 33 further on.
constexpr int16_t firstCharWithoutRowBelow = 223;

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

// The function keys that change the font; each is one step of the history.
bool runFontCommand(uint8_t scan) {
    switch (scan) {
        case scanF1:
        case scanF2:
        case scanF3:
        case scanF4:
        case scanF7:
        case scanF8:
        case scanF9:
            break;
        default:
            return false;
    }
    beginStep(true);
    bool loaded = false;
    switch (scan) {
        case scanF1:
            loadRom8x8();
            showFontInfo("CGA (8x8)");
            drawFontPanel();
            loaded = true;
            break;
        case scanF2:
            loadRom8x14();
            drawFontPanel();
            loaded = true;
            break;
        case scanF3:
            if (workspace.adapterClass > adapterEgaColour) {
                loadRom8x16();
                drawFontPanel();
                loaded = true;
            }
            break;
        case scanF4:
            loaded = loadFontFile();
            drawFontPanel();
            break;
        case scanF7:
            setCharHeight();
            break;
        case scanF8:
            shiftFontUp();
            break;
        default:
            shiftFontDown();
            break;
    }
    endStep(nullptr);
    // A font just loaded is the one to compare later changes with.
    if (loaded) markFontUnchanged();
    return true;
}

void runExtendedKey(uint8_t scan) {
    if (runFontCommand(scan)) return;
    switch (scan) {
        case scanF5:
            if (saveFontAsC()) markFontUnchanged();
            break;
        case scanF6:
            if (saveFontFile()) markFontUnchanged();
            break;
        case scanLeft:
            if (workspace.boxX > boxFirstX) moveBox(-boxStepX, 0, -1);
            break;
        case scanRight:
            if (workspace.boxX < boxLastX && workspace.selectedChar < lastChar)
                moveBox(boxStepX, 0, 1);
            break;
        case scanUp:
            if (workspace.boxY > boxFirstY) moveBox(0, -boxStepY, -panelColumns);
            break;
        case scanDown:
            if (workspace.boxY < boxLastY && workspace.selectedChar < firstCharWithoutRowBelow)
                moveBox(0, boxStepY, panelColumns);
            break;
        default:
            break;
    }
}

}  // namespace

void showWhereUserIs() {
    char line[fileNameBufferBytes + 40];
    snprintf(line, sizeof line, "GLYMORA - %s - character %d (%02Xh)", shownFontName(),
             workspace.selectedChar, static_cast<unsigned>(workspace.selectedChar));
    const TitleFacts facts = {shownFontName(), workspace.selectedChar, fontChanged(), fontState()};
    showTitleLine(line, facts);
}

int16_t browseFont() {
    showBrowserHelp();
    for (;;) {
        drawBox(colourLightGrey);
        showWhereUserIs();
        uint8_t key = readKey();
        if (key != keyExtended) {
            if (key == keyEnter || key == keyEsc) return key;
            if (key == keyUndo) undoStep(nullptr);
            if (key == keyRedo) redoStep(nullptr);
            if (key == keyCopy) copyGlyph();
            if (key == keyPaste) pasteGlyph(nullptr);
            continue;
        }
        runExtendedKey(readKey());
    }
}
