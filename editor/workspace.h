// The editor's one state record and the glyph store it edits.
#pragma once

#include <stdint.h>

#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform_limits.h"

// The adapter found at start-up. 3 and more count as VGA.
enum AdapterClass : int16_t {
    adapterNone = 0,
    adapterEgaMono = 1,
    adapterEgaColour = 2,
    adapterVgaMono = 3,
    adapterVgaColour = 4,
};

// The panel shows 256 glyphs at a time, a bank of the font: glyphs
// bankStart to bankStart + 255. `selectedChar` is the place in the bank.
constexpr int glyphCount = bankGlyphs;
// A glyph store (fontfile/font_model.h) holds the whole font: any number of
// glyphs of up to 32 rows. The editor's starts with room for 256 of 16 rows.
constexpr int glyphStoreRows = 16;
constexpr int glyphStoreBytes = glyphCount * glyphStoreRows;
// The rows of such a store, with a margin past them, as the tests and
// benchmarks lay one out in memory of their own (storeOver).
constexpr int editorStoreBytes = 5000;

// Longest file name the prompts take (the platform's: on DOS 50, on Linux
// the system's path limit), and the buffer that holds it. The prompts'
// fields show 50 characters of it, a longer name scrolling within them.
constexpr int fileNameMaxLength = typedNameMostCharacters;
constexpr int fileNameBufferBytes = fileNameMaxLength + 1;
constexpr int fileNameFieldCells = 50;

struct FontWorkspace {
    char saveName[fileNameBufferBytes];
    char readName[fileNameBufferBytes];
    RomFont romFont8x16;
    RomFont romFont8x14;
    RomFont romFont8x8;
    GlyphStore* glyphStore;
    int16_t boxX;
    int16_t adapterClass;
    int16_t charHeight;
    int16_t boxY;
    int16_t selectedChar;
    // The first glyph of the bank the panel shows: 0, 256, 512, ...
    int32_t bankStart;
};

// The one workspace of the run; every field starts at zero.
extern FontWorkspace workspace;

// An empty store with room for 256 glyphs of 16 rows, a font of 256 glyphs
// named by their places; false without the memory. Where the platform keeps
// only some rows in its own memory (nearGlyphRowBytes), the rest lie beyond
// it, with room held from the start for 512 glyphs of 32 rows, more taken as
// the font grows.
bool startGlyphStore(GlyphStore* store);
constexpr uint32_t pagedFontBytes = 512 * mostGlyphRows;
// An empty store for a font read beside the editor's (F4, Ctrl+F4): where
// the platform pages, through a window of 8 glyphs.
void startReadingStore(GlyphStore* store);
// The bank shown moved back into the font when the font has become shorter.
void keepBankInFont();

// What the info box shows as the font's name (the history keeps it with
// each step).
void noteShownFontName(const char* name);
const char* shownFontName();
// A font name copied into `to` (fileNameBufferBytes), cut to fit.
void copyFontName(char* to, const char* from);

// A store of 256 glyphs of 16 rows over `rows` (glyphStoreBytes or more) that
// never grows: for tests and benchmarks that look at the rows directly.
inline GlyphStore storeOver(uint8_t* rows) {
    GlyphStore store = {};
    store.rows = rows;
    store.rowStride = glyphStoreRows;
    store.glyphCount = store.glyphCapacity = glyphCount;
    store.table = tableByPlace;
    store.fixedRows = true;
    return store;
}

// Row byte r of glyph g (a glyph number of the whole font) in the store in use.
inline uint8_t* glyphRow(int32_t g, int r) {
    return glyphRows(workspace.glyphStore, g) + r;
}
// The same only to look at (a paged store's window stays unchanged).
inline const uint8_t* glyphRowToRead(int32_t g, int r) {
    return glyphRowsToRead(workspace.glyphStore, g) + r;
}
// The glyph under the selection box.
inline int32_t selectedGlyph() {
    return workspace.bankStart + workspace.selectedChar;
}
// The glyph at place c of the bank shown.
inline int32_t shownGlyph(int c) {
    return workspace.bankStart + c;
}
