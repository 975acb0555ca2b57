// The commands that act on the whole font: set the character height and
// shift every glyph up or down by one row.

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"

namespace {

constexpr int16_t minCharHeight = 8;
constexpr int16_t maxCharHeight = 16;

// The height entry: two digits in the info line's CHARACTER HEIGHT field.
constexpr int16_t heightEntryLength = 2;
constexpr uint8_t heightInfoRow = 16;
constexpr uint8_t heightDigitsColumn = 32;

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

void setCharHeight() {
    char entry[heightEntryLength + 1] = {};
    setCursor(heightInfoRow, heightDigitsColumn, workPage);
    writeText("  ", colourLightGrey, workPage);
    setCursor(heightInfoRow, heightDigitsColumn, workPage);
    editLine(entry, heightEntryLength);

    const int16_t oldHeight = workspace.charHeight;
    int16_t height = parseDecimal(entry);
    if (height < minCharHeight) height = minCharHeight;
    if (height > maxCharHeight) height = maxCharHeight;
    workspace.charHeight = height;

    showCharHeightInfo();
    blankGridBelow(height);
    for (int16_t row = oldHeight; row <= height - 2; ++row) outlineGridRow(row);
    outlineGridRow(height - 1);

    drawFontPanel();
}

void shiftFontUp() {
    const int16_t height = workspace.charHeight;
    for (int c = 0; c < glyphCount; ++c) {
        noteGlyph(static_cast<int16_t>(c));
        for (int16_t r = 1; r < height; ++r) *glyphRow(c, r - 1) = *glyphRow(c, r);
        *glyphRow(c, height - 1) = 0;
    }
    drawFontPanel();
}

void shiftFontDown() {
    const int16_t height = workspace.charHeight;
    for (int c = 0; c < glyphCount; ++c) {
        noteGlyph(static_cast<int16_t>(c));
        for (int16_t r = height - 1; r >= 1; --r) *glyphRow(c, r) = *glyphRow(c, r - 1);
        *glyphRow(c, 0) = 0;
    }
    drawFontPanel();
}
