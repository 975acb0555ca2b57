// The commands that act on the whole font: set the character height and
// shift every glyph up or down by one row.

#include "editor/editor.h"
#include "editor/layout.h"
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

void replaceEveryGlyph(const uint8_t* source, int16_t sourceRows) {
    for (int c = 0; c < glyphCount; ++c) {
        noteGlyph(static_cast<int16_t>(c));
        for (int r = 0; r < glyphStoreRows; ++r)
            *glyphRow(c, r) = r < sourceRows ? source[c * sourceRows + r] : 0;
    }
}

void replaceEveryGlyphFromRom(const RomFont& rom, int16_t sourceRows) {
    for (int c = 0; c < glyphCount; ++c) {
        noteGlyph(static_cast<int16_t>(c));
        uint8_t* rows = glyphRow(c, 0);
        readRomFontRows(rom, static_cast<uint16_t>(c * sourceRows), rows,
                        static_cast<uint16_t>(sourceRows));
        for (int r = sourceRows; r < glyphStoreRows; ++r) rows[r] = 0;
    }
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
    editLine(entry, heightEntryLength);

    const int16_t oldHeight = workspace.charHeight;
    // An entry without a number changes nothing; the height line and the
    // panel are drawn again all the same.
    int16_t height = startsWithNumber(entry) ? parseDecimal(entry) : oldHeight;
    if (height < minCharHeight) height = minCharHeight;
    if (height > maxCharHeight) height = maxCharHeight;
    // A store of 16-row glyphs takes room for 32 first; where there is no
    // such room the height stays within what it holds.
    GlyphStore* store = workspace.glyphStore;
    if (height > store->rowStride && !reserveGlyphs(store, store->glyphCount, height))
        height = static_cast<int16_t>(store->rowStride);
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
