// F5 writes the font, cut to the character height, as C source: one array of
// unsigned bytes, one glyph a line. Lines end in CR LF on every host.
#include "editor/c_export.h"

#include <stdio.h>

#include "editor/help_area.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/safe_save.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/c_source.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr char savingMessage[] =
    "Saving VGA font definition data as C source Code. Please wait      ";
static_assert(sizeof savingMessage - 1 == 67, "the saving message is 67 cells");

void putText(void* save, const char* text) {
    saveText(static_cast<SafeSave*>(save), text);
}

const uint8_t* storeGlyph(const void* store, int c) {
    return glyphRowsToRead(static_cast<const GlyphStore*>(store), c);
}

void writeCSourceBody(SafeSave* save) {
    writeCSourceOf(storeGlyph, workspace.glyphStore, workspace.charHeight, putText, save);
}

}  // namespace

bool saveFontAsC() {
    const char* name = askSaveName();
    if (name == nullptr) {
        showLegendInUse();
        return false;
    }
    setCursor(helpFirstRow, helpColumn, workPage);
    consoleWrite("%s", savingMessage);
    noteProgressMessage(savingMessage);
    SaveTarget target;
    const bool saved =
        confirmOverwrite(name, &target) && writeFileSafely(&target, writeCSourceBody);
    if (saved) {
        reportFileSaved(target.path, workspace.glyphStore, workspace.charHeight, savedCSource);
    }
    showLegendInUse();
    return saved;
}
