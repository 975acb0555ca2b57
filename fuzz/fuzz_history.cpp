// Undo and redo under any mix of changes, moves, copies and pastes in the
// browser and the glyph editor. Undoing every step gives back the font the
// editor started with (glyphs and height), and redoing as many as were
// done the font the keys made; undo and redo never touch memory outside the history.
//
// Input: each byte picks one key of a small set; Enter goes between the
// browser and the glyph editor.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "editor/browser.h"
#include "editor/edit_grid.h"
#include "editor/font_view.h"
#include "editor/glyph_editor.h"
#include "editor/history.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"

namespace {

uint8_t store[editorStoreBytes];

struct Key {
    uint8_t code;
    uint8_t scan;  // for keyExtended
};
constexpr Key keys[] = {
    {keySpace, 0}, {'i', 0},      {'U', 0},      {'d', 0},      {'C', 0},      {'V', 0},
    {'h', 0},      {keyCtrlZ, 0}, {keyCtrlY, 0}, {keyCtrlC, 0}, {keyCtrlV, 0}, {keyEnter, 0},
    {keyCtrlZ, 0}, {keyCtrlY, 0}, {0, scanUp},   {0, scanDown}, {0, scanLeft}, {0, scanRight},
    {0, scanF8},   {0, scanF9},   {0, scanF1},   {0, scanF2},   {0, scanF3},   {0, scanF7},
};
constexpr size_t keyCount = sizeof keys / sizeof keys[0];

void startEditor() {
    host::resetAdapter(host::AdapterKind::vga);
    // When the input's keys run out, Esc leaves the glyph editor or the browser.
    host::setKeysExhaustedHandler([] { host::pushKey(keyEsc); });
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    memset(&workspace, 0, sizeof workspace);
    static GlyphStore model = storeOver(store);
    workspace.glyphStore = &model;
    workspace.adapterClass = adapterVgaColour;
    workspace.charHeight = 14;
    startHistory();
    loadRom8x14();
    showWholePanel();
    workspace.boxX = 105;
    workspace.boxY = 6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEditor();
    uint8_t start[glyphStoreBytes];
    memcpy(start, store, sizeof start);
    const int16_t startHeight = workspace.charHeight;

    for (size_t i = 0; i < size; ++i) {
        const Key& key = keys[data[i] % keyCount];
        if (key.code == 0) {
            host::pushKey(keyExtended);
            host::pushKey(key.scan);
            // F7 takes a height: the next byte, as two digits.
            if (key.scan == scanF7) {
                const int height = i + 1 < size ? data[++i] % 20 : 12;
                host::pushKey(static_cast<uint8_t>('0' + height / 10));
                host::pushKey(static_cast<uint8_t>('0' + height % 10));
                host::pushKey(keyEnter);
            }
        } else {
            host::pushKey(key.code);
        }
    }
    for (;;) {
        drawEditGrid();
        if (browseFont() != keyEnter) break;
        drawEditGrid();
        editGlyph();
        if (host::keysQueued() == 0) break;
    }

    uint8_t made[glyphStoreBytes];
    memcpy(made, store, sizeof made);
    const int16_t madeHeight = workspace.charHeight;
    const uint16_t steps = historySteps();
    while (undoStep(nullptr)) {
    }
    if (memcmp(store, start, sizeof start) != 0 || workspace.charHeight != startHeight) abort();
    // Redoing as many steps as were done gives back the font the keys made
    // (steps undone at the end can be redone past it).
    for (uint16_t i = 0; i < steps; ++i)
        if (!redoStep(nullptr)) abort();
    if (memcmp(store, made, sizeof made) != 0 || workspace.charHeight != madeHeight) abort();
    while (redoStep(nullptr)) {
    }
    endHistory();
    return 0;
}
