// The editor's one workspace, the glyph store it starts with and the name the
// info box shows.
#include "editor/workspace.h"

#include <string.h>

FontWorkspace workspace;

namespace {

char shownName[fileNameBufferBytes];

}  // namespace

bool startGlyphStore(GlyphStore* store) {
    initGlyphStore(store);
    if (!reserveGlyphs(store, glyphCount, glyphStoreRows)) return false;
    store->glyphCount = glyphCount;
    store->table = tableByPlace;
    return true;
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
