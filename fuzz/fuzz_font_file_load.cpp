// The editor's F4: a typed name (any keys, then Enter) and the file behind
// it. A load either replaces the glyph rows and the height exactly as the
// file holds them, or changes nothing of the font at all.
//
// Input: byte 0 is the length n of the key part; bytes 1..n are typed at the
// read prompt (editing keys included), then Enter; the rest is the content
// of the file "font.fnt".
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <string>

#include "editor/font_file_commands.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_file.h"
#include "fontfile/font_model.h"
#include "fuzz/fuzz_support.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/host/adapter/adapter_testing.h"

namespace {

uint8_t store[editorStoreBytes];
constexpr uint8_t keyAfterError = 'x';

void startEditor() {
    host::resetAdapter(host::AdapterKind::vga);
    // Every prompt ends: when the input's keys run out, Enter comes.
    host::setKeysExhaustedHandler([] { host::pushKey(keyEnter); });
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    memset(&workspace, 0, sizeof workspace);
    static GlyphStore model = storeOver(store);
    workspace.glyphStore = &model;
    for (int i = 0; i < glyphStoreBytes; ++i) store[i] = static_cast<uint8_t>(i * 7 + 3);
    workspace.charHeight = 14;
    workspace.adapterClass = adapterVgaColour;
    workspace.boxX = 105;
    workspace.boxY = 6;
}

// Whether the typed name is the file's (which lives in memory).
bool namesTheFile(const char* typed) {
    return fuzzNamesMemoryFile(typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t keyCount = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* typed = data + 1;
    const uint8_t* content = typed + keyCount;
    const size_t contentSize = size - 1 - keyCount;
    fuzzSetMemoryFile(content, contentSize);

    startEditor();
    uint8_t before[glyphStoreBytes];
    memcpy(before, store, sizeof before);
    // Tab would complete from the real folder, which is not the harness's:
    // it is left out. Esc (before Enter) leaves the prompt with nothing read.
    bool leftWithEsc = false, ended = false;
    for (size_t i = 0; i < keyCount; ++i) {
        // 0 and scanClose would be the window's close, whose exit question a
        // y answers by ending the process: a byte scanClose is typed as the
        // one below it.
        const uint8_t key = typed[i] == scanClose ? static_cast<uint8_t>(scanClose - 1) : typed[i];
        if (key == keyTab) continue;
        host::pushKey(key);
        if (key == keyExtended && i + 1 < keyCount) {
            ++i;
            host::pushKey(typed[i] == scanClose ? static_cast<uint8_t>(scanClose - 1) : typed[i]);
            continue;
        }
        if (!ended && (key == keyEnter || key == keyEsc)) {
            ended = true;
            leftWithEsc = key == keyEsc;
        }
    }
    host::pushKey(keyEnter);
    host::pushKey(keyAfterError);
    loadFontFile();

    const bool namedTheFile = !leftWithEsc && namesTheFile(workspace.readName);
    // A font of another format is loaded as its reader gives it, or not at
    // all; any other content as a font file.
    // The store here holds 256 glyphs of 16 rows and cannot grow: a larger
    // font is refused as one there is no memory for.
    GlyphStore foreignFont;
    initGlyphStore(&foreignFont);
    int16_t foreignHeight = 0;
    const ForeignFontRead foreign = readForeignFont("font.fnt", &foreignFont, &foreignHeight);
    long height = contentSize >= static_cast<size_t>(fontFileHeaderBytes)
                      ? static_cast<long>((contentSize - fontFileHeaderBytes) / fontFileGlyphs)
                      : 0;
    if (foreign == foreignFontRead) height = foreignHeight;
    const bool fits = foreign == foreignFontRead && foreignFont.glyphCount <= glyphCount &&
                      foreignHeight <= glyphStoreRows;
    const bool loads =
        fits || (foreign == foreignFontNone && height >= 1 && height <= glyphStoreRows);
    if (namedTheFile && loads) {
        // Loaded: every row from the file, zeros below the height.
        if (workspace.charHeight != height) abort();
        for (int c = 0; c < glyphCount; ++c)
            for (int r = 0; r < glyphStoreRows; ++r) {
                const uint8_t expected =
                    fits ? (c < foreignFont.glyphCount && r < height ? glyphRows(&foreignFont, c)[r]
                                                                     : 0)
                    : r < height ? content[fontFileHeaderBytes + c * height + r]
                                 : 0;
                if (store[c * glyphStoreRows + r] != expected) abort();
            }
        if (host::keysQueued() == 0) abort();  // no key wait after a good load
    } else {
        // Refused (or another name, which names no file here): nothing changes.
        if (workspace.charHeight != 14) abort();
        if (memcmp(before, store, sizeof before) != 0) abort();
    }
    freeGlyphStore(&foreignFont);
    return 0;
}
