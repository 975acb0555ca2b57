// The commands that act on the whole font: set the character height and
// shift every glyph up or down by one row.

#include "editor/font_commands.h"

#include <stdlib.h>
#include <string.h>

#include "editor/font_view.h"
#include "editor/glyph_transforms.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/info_box.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"

namespace {

constexpr int16_t minCharHeight = 1;
constexpr int16_t maxCharHeight = mostGlyphRows;

// The height entry: two digits in the info line's CHARACTER HEIGHT field.
constexpr int16_t heightEntryLength = 2;

}  // namespace

int16_t parseDecimal(const char* text) {
    while (*text == ' ') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Saturates rather than overflows on a long run of digits.
    constexpr int32_t limit = 32767;
    int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit;
    }
    return static_cast<int16_t>(negative ? -value : value);
}

namespace {

// Whether the entry starts with a number (blanks and a sign before it).
bool startsWithNumber(const char* text) {
    while (*text == ' ') ++text;
    if (*text == '+' || *text == '-') ++text;
    return *text >= '0' && *text <= '9';
}

}  // namespace

bool beginNewFont(int32_t glyphs, int16_t rows) {
    GlyphStore* store = workspace.glyphStore;
    if (!reserveGlyphs(store, glyphs > store->glyphCount ? glyphs : store->glyphCount, rows))
        return false;
    noteFontDetails();
    for (int32_t g = glyphs; g < store->glyphCount; ++g) {
        noteGlyph(g);
        memset(glyphRow(g, 0), 0, static_cast<size_t>(store->rowStride));
    }
    return true;
}

void finishNewFont(const GlyphStore* from) {
    GlyphStore* store = workspace.glyphStore;
    bool copied = false;
    if (from != nullptr) {
        // A part at a time, so that a large table needs no copy of its own.
        copied = readFontDetailsFrom(
            store, fontDetailsBytes(from),
            [](void* context, uint32_t offset, uint8_t* to, uint32_t bytes) {
                writeFontDetailsPart(static_cast<const GlyphStore*>(context), offset, to, bytes);
            },
            const_cast<GlyphStore*>(from));
    }
    if (!copied) {
        store->glyphCount = glyphCount;
        store->table = tableByPlace;
        store->characterWords = 0;
        setStoreDetails(store, nullptr, 0);
    }
    keepBankInFont();
}

bool replaceWholeFont(const GlyphStore* font, int16_t height) {
    GlyphStore* store = workspace.glyphStore;
    if (!beginNewFont(font->glyphCount, height)) return false;
    const size_t rows = static_cast<size_t>(height);
    for (int32_t g = 0; g < font->glyphCount; ++g) {
        noteGlyph(g);
        uint8_t* to = glyphRow(g, 0);
        memset(to, 0, static_cast<size_t>(store->rowStride));
        memcpy(to, glyphRowsToRead(font, g), rows);
    }
    finishNewFont(font);
    return true;
}

void replaceEveryGlyphFromRom(const RomFont& rom, int16_t sourceRows) {
    beginNewFont(glyphCount, sourceRows);
    const size_t stride = static_cast<size_t>(workspace.glyphStore->rowStride);
    for (int c = 0; c < glyphCount; ++c) {
        noteGlyph(static_cast<int16_t>(c));
        uint8_t* rows = glyphRow(c, 0);
        memset(rows, 0, stride);
        readRomFontRows(rom, static_cast<uint16_t>(c * sourceRows), rows,
                        static_cast<uint16_t>(sourceRows));
    }
    finishNewFont(nullptr);
}

void transformEveryGlyph(GlyphTransform transform) {
    const int32_t glyphs = workspace.glyphStore->glyphCount;
    for (int32_t g = 0; g < glyphs; ++g) {
        noteGlyph(g);
        transform(glyphRow(g, 0), workspace.charHeight);
    }
}

void setCharHeight() {
    char entry[heightEntryLength + 1] = {};
    setCursor(infoHeightRow, infoHeightDigitsColumn, workPage);
    writeText("  ", colourLightGrey, workPage);
    setCursor(infoHeightRow, infoHeightDigitsColumn, workPage);
    if (!editLine(entry, heightEntryLength)) {
        // Left with Esc: the height line as it was, nothing changed.
        showCharHeightInfo();
        return;
    }

    const int16_t oldHeight = workspace.charHeight;
    // An entry without a number changes nothing; the height line and the
    // panel are drawn again all the same.
    int16_t height = startsWithNumber(entry) ? parseDecimal(entry) : oldHeight;
    if (height < minCharHeight) height = minCharHeight;
    if (height > maxCharHeight) height = maxCharHeight;
    // A store of 16-row glyphs takes room for 32 first; where there is no
    // such room the height stays as it was.
    GlyphStore* store = workspace.glyphStore;
    if (height > store->rowStride && !reserveGlyphs(store, store->glyphCount, height)) {
        showNoMemoryError();
        height = oldHeight;
    }
    workspace.charHeight = height;
    // The height line, the grid's rows and the panel, even at the same height.
    showFontChange({everyGlyph, showsHeight, gridOutlinesBack, oldHeight, {}});
}

void shiftFontUp() {
    transformEveryGlyph(moveRowsUp);
    showFontChange({everyGlyph, 0, gridOutlinesBack, 0, {}});
}

void shiftFontDown() {
    transformEveryGlyph(moveRowsDown);
    showFontChange({everyGlyph, 0, gridOutlinesBack, 0, {}});
}
