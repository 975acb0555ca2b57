// The editor's one state record and the glyph store it edits.
#pragma once

#include <stdint.h>

#include "platform/bios.h"

// The adapter found at start-up. 3 and more count as VGA.
enum AdapterClass : int16_t {
    adapterNone = 0,
    adapterEgaMono = 1,
    adapterEgaColour = 2,
    adapterVgaMono = 3,
    adapterVgaColour = 4,
};

// A glyph store holds 256 glyphs of 16 row bytes, whatever the character
// height: row r of character c is byte c * 16 + r, bit 7 the leftmost pixel.
constexpr int glyphCount = 256;
constexpr int glyphStoreRows = 16;
constexpr int glyphStoreBytes = glyphCount * glyphStoreRows;
// The editor's store is obtained as one block of this size; the first 4096
// bytes hold the glyphs.
constexpr int editorStoreBytes = 5000;

struct GlyphStore {
    uint8_t rows[glyphStoreBytes];
};
static_assert(sizeof(GlyphStore) == glyphStoreBytes, "a glyph store is 4096 bytes");

// Longest file name the prompts take, and the buffer that holds it.
constexpr int fileNameMaxLength = 50;
constexpr int fileNameBufferBytes = fileNameMaxLength + 1;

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
};

// The one workspace of the run; every field starts at zero.
extern FontWorkspace workspace;

// Row byte r of character c in the store in use.
inline uint8_t* glyphRow(int c, int r) {
    return workspace.glyphStore->rows + c * glyphStoreRows + r;
}
