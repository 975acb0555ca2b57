// F5 writes the font, cut to the character height, as C source: one array of
// unsigned bytes, one glyph a line. Lines end in CR LF on every host.
#include <stdio.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "editor/safe_save.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

constexpr char savingMessage[] =
    "Saving VGA font definition data as C source Code. Please wait      ";
static_assert(sizeof savingMessage - 1 == 67, "the saving message is 67 cells");

constexpr char arrayStart[] = "unsigned char data[] = { ";
// Each glyph line after the first starts with as many blanks as arrayStart is wide.
constexpr char lineEnd[] = "\r\n                         ";
static_assert(sizeof arrayStart - 1 == 25 && sizeof lineEnd - 1 == 27,
              "glyph values line up in column 26");

void writeCSourceBody(SafeSave* save) {
    const int height = workspace.charHeight;
    char text[96];
    snprintf(text, sizeof text,
             "/* Font definition data from GLYMORA */\r\n/* Character height is %d */\r\n\r\n",
             height);
    saveText(save, text);
    saveText(save, arrayStart);
    for (int c = 0; c < glyphCount; ++c) {
        for (int r = 0; r < height; ++r) {
            const bool last = c == glyphCount - 1 && r == height - 1;
            snprintf(text, sizeof text, last ? "%d };" : "%d,", *glyphRow(c, r));
            saveText(save, text);
        }
        saveText(save, lineEnd);
    }
}

}  // namespace

void saveFontAsC() {
    const char* name = askSaveName();
    setCursor(helpFirstRow, helpColumn, workPage);
    consoleWrite("%s", savingMessage);
    SaveTarget target;
    if (confirmOverwrite(name, &target)) writeFileSafely(&target, writeCSourceBody);
    showBrowserHelp();
}
