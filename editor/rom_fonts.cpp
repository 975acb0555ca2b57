// The font workspace, the three ROM font sources and the info box.
#include <stdio.h>
#include <string.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/far_memory.h"

FontWorkspace workspace;

namespace {

// The columns of the name, from column 32 to the info box's frame.
constexpr size_t infoNameColumns = 40;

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

void loadRom8x16() {
    workspace.romFont8x16 = readRomFont(romFont8x16Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x16, 16);
    showFontInfo("VGA (8x16)");
}

void loadRom8x14() {
    workspace.romFont8x14 = readRomFont(romFont8x14Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x14, 14);
    showFontInfo("EGA (8x14)");
}

void loadRom8x8() {
    workspace.romFont8x8 = readRomFont(romFont8x8Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x8, 8);
}

void showFontInfo(const char* name) {
    noteShownFontName(name);
    drawFontInfo();
}

void drawFontInfo() {
    // The name's field is the 40 columns up to the box's frame, cleared
    // whole each time: a longer name shows its end, after "...". The name
    // kept (and saved) is the whole one.
    char line[81];
    const char* name = shownFontName();
    const size_t length = strlen(name);
    const char* shown = name;
    const char* lead = "";
    if (length > infoNameColumns) {
        lead = "...";
        shown = name + length - (infoNameColumns - 3);
    }
    setCursor(infoNameRow, infoColumn, workPage);
    snprintf(line, sizeof line, "FONT NAME        %s%-*s", lead,
             static_cast<int>(infoNameColumns - strlen(lead)), shown);
    writeText(line, colourLightGrey, workPage);

    showCharHeightInfo();
    showGlyphsInfo();
}

void showGlyphsInfo() {
    // The range when there is one; else a font of 256 glyphs shows none (the
    // line is blanked).
    char line[infoNameColumns + 18];
    const int32_t glyphs = workspace.glyphStore->glyphCount;
    describeRange(line, sizeof line);
    if (!line[0] && glyphs != glyphCount) {
        const int32_t first = workspace.bankStart;
        const int32_t last = first + glyphCount < glyphs ? first + glyphCount - 1 : glyphs - 1;
        snprintf(line, sizeof line, "glyphs %ld-%ld of %ld", static_cast<long>(first),
                 static_cast<long>(last), static_cast<long>(glyphs));
    }
    char padded[infoNameColumns + 18];
    snprintf(padded, sizeof padded, "%-*s", static_cast<int>(sizeof padded - 1), line);
    setCursor(infoGlyphsRow, infoColumn, workPage);
    writeText(padded, colourLightGrey, workPage);
}

void showCharHeightInfo() {
    char line[32];
    setCursor(infoHeightRow, infoColumn, workPage);
    snprintf(line, sizeof line, "CHARACTER HEIGHT %02d", workspace.charHeight);
    writeText(line, colourLightGrey, workPage);
}
