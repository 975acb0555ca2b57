// The editor's one workspace, the glyph store it starts with and the name the
// info box shows.
#include "editor/workspace.h"

#include <string.h>

#include "platform/far_memory.h"

FontWorkspace workspace;

namespace {

char shownName[fileNameBufferBytes];

}  // namespace

const GlyphPaging farGlyphPaging = {farAllocate, farFree, farWrite, farRead};

bool startGlyphStore(GlyphStore* store) {
    if (nearGlyphRowBytes == 0)
        initGlyphStore(store);
    else if (!initPagedGlyphStore(store, &farGlyphPaging, nearGlyphRowBytes, pagedFontBytes))
        return false;
    if (!reserveGlyphs(store, glyphCount, glyphStoreRows)) {
        freeGlyphStore(store);
        return false;
    }
    store->glyphCount = glyphCount;
    store->table = tableByPlace;
    return true;
}

void startReadingStore(GlyphStore* store) {
    // A narrow window: the editor's own store has the rest of the memory.
    constexpr uint32_t readingWindowBytes = 8 * mostGlyphRows;
    if (nearGlyphRowBytes == 0 ||
        !initPagedGlyphStore(store, &farGlyphPaging, readingWindowBytes, pagedFontBytes))
        initGlyphStore(store);
}

void keepBankInFont() {
    const int32_t glyphs = workspace.glyphStore->glyphCount;
    if (workspace.bankStart >= glyphs) workspace.bankStart = (glyphs - 1) / glyphCount * glyphCount;
}

void copyFontName(char* to, const char* from) {
    size_t length = strlen(from);
    if (length > fileNameBufferBytes - 1) length = fileNameBufferBytes - 1;
    memcpy(to, from, length);
    to[length] = 0;
}

void noteShownFontName(const char* name) {
    copyFontName(shownName, name);
}

const char* shownFontName() {
    return shownName;
}
