/*
 * Paints the editor's panel, glyph grid, text screens and test page with plain byte writes, as the
 * limit the benchmarks time the real drawing against. In graphics mode a page holds one byte a
 * pixel, and characters and glyphs alike go through row8, which turns eight font bits into eight
 * pixels. Text mode has two separate halves: testPage fills character cells, and textModePixels
 * turns the adapter's current cells and font into pixels. Later writes cover earlier ones within a
 * picture, so the order of calls matters. Pages and buffers are used as given, so the caller must
 * supply them large enough.
 */
#include "benchmarks/straight_drawing.h"

#include <cstdio>
#include <cstring>

#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/rom_fonts.h"

namespace straight {

namespace {

constexpr int width = host::graphicsWidth;
constexpr int cellHeight = host::graphicsCellHeight;
constexpr uint8_t black = 0, green = 2, lightGrey = 7, white = 15;

// The texts of the panel's help area, as the editor writes them.
constexpr char workingBanner[] =
    "                       WORKING. Please Wait....                             ";
constexpr char blankLine[] =
    "                                                                            ";
constexpr char legendFirst[] =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
constexpr char legendSecond[] =
    "F6 Save As Bin  F7 Set Height    F8 Up    F9 Down     \x11\xD9 Edit       Esc Quit ";
constexpr char f3Label[] = "F3 Load 8x16";
// The first four make the preview's upper line and the last four its lower; glyphEdit also
// searches this list to learn whether the preview must change.
constexpr int previewChars[8] = {128, 129, 130, 131, 161, 162, 163, 164};

// Eight pixels: `on` where bits has a one, `off` elsewhere.
inline void row8(uint8_t* at, uint8_t bits, uint8_t on, uint8_t off) {
    // The mask has a full byte for each set bit, so one 64-bit blend colours eight pixels without
    // a branch.
    const uint64_t mask = host::rowMasks.mask[bits];
    const uint64_t pixels = (host::everyByte(on) & mask) | (host::everyByte(off) & ~mask);
    // memcpy because a glyph may start at an x that is no multiple of 8, such as 597.
    std::memcpy(at, &pixels, sizeof pixels);
}

// Paints the whole cell, background included, so new text replaces old without clearing first.
void character(uint8_t* page, int row, int column, uint8_t c, uint8_t colour) {
    const uint8_t* glyph = host::romFonts().font8x14 + c * cellHeight;
    uint8_t* at = page + (row * cellHeight) * width + column * 8;
    for (int y = 0; y < cellHeight; ++y, at += width) row8(at, glyph[y], colour, black);
}

// Neither wraps nor clips: the string must end within its row of the page.
void text(uint8_t* page, int row, int column, const char* s, uint8_t colour) {
    for (; *s; ++s, ++column) character(page, row, column, static_cast<uint8_t>(*s), colour);
}

// Both ends are included: 16 to 80 is 65 pixels.
void level(uint8_t* page, int x1, int x2, int y, uint8_t colour) {
    std::memset(page + y * width + x1, colour, static_cast<size_t>(x2 - x1 + 1));
}

void upright(uint8_t* page, int x, int y1, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) page[y * width + x] = colour;
}

// The pixel rows a glyph of `height` rows takes in its slot: all of them up
// to 16 (one at least), else half, each pair of rows ORed into one.
int shownRows(int height) {
    // 14 rows show as 14, 17 as 9 and 32 as 16, so no glyph goes beyond the 16 rows of its slot.
    return height < 1 ? 1 : (height > 16 ? (height + 1) / 2 : height);
}

// A glyph at real size (at half height beyond 16 rows).
void glyph(uint8_t* page, const Glyphs& font, int c, int x, int y, int height) {
    const uint8_t* rows = font.rows + c * font.stride;
    uint8_t* at = page + y * width + x;
    if (height > 16) {
        // An odd height leaves the last row without a partner; it is ORed with 0 instead of
        // reading beyond the glyph.
        for (int j = 0; j < height; j += 2, at += width)
            row8(at, static_cast<uint8_t>(rows[j] | (j + 1 < height ? rows[j + 1] : 0)), white,
                 lightGrey);
        return;
    }
    for (int j = 0; j < shownRows(height); ++j, at += width) row8(at, rows[j], white, lightGrey);
}

void preview(uint8_t* page, const Glyphs& font, int height) {
    const int shown = shownRows(height);
    for (int k = 0; k < 4; ++k) glyph(page, font, previewChars[k], 597 + 8 * k, 203, height);
    for (int k = 0; k < 4; ++k)
        glyph(page, font, previewChars[4 + k], 597 + 8 * k, 203 + shown, height);
    // Clears what a taller font left below the two lines. At 14 rows the glyphs end at y 230 and
    // rows 231 to 234 go black; at 32 rows, shown as 16, only 235 and 236 do.
    const int last = 203 + (height > 16 ? 16 : height) + 17;
    for (int y = 203 + 2 * shown; y <= last; ++y) level(page, 597, 629, y, black);
}

}  // namespace

void fontPanel(const Glyphs& font, int height, bool ega, uint8_t* page) {
    // The legends drawn at the end cover these two lines again; they are still drawn because they
    // are part of the work being timed.
    text(page, 20, 2, workingBanner, lightGrey);
    text(page, 22, 2, blankLine, lightGrey);
    const int shown = shownRows(height);
    for (int c = 0; c < 256; ++c) {
        const int x = 108 + 16 * (c % 33);
        const int y = 8 + 20 * (c / 33);
        glyph(page, font, c, x, y, height);
        // Blacks out the rest of the 16-row slot, nine pixels wide against the glyph's eight.
        // Nothing is left to clear at 16 rows or more.
        uint8_t* at = page + (y + shown) * width + x;
        for (int j = shown; j < 16; ++j, at += width) std::memset(at, black, 9);
    }
    preview(page, font, height);
    text(page, 20, 2, legendFirst, green);
    // Column 35 is where the F3 entry falls, 33 characters into a legend that starts at column 2,
    // so this only recolours it and must follow the legend.
    if (ega) text(page, 20, 35, f3Label, lightGrey);
    text(page, 22, 2, legendSecond, green);
}

void glyphEdit(const Glyphs& font, int height, int c, int boxX, int boxY, uint8_t* page) {
    // The offsets 3 and 2 lead from the selection box to the glyph: a box at 105, 6 gives 108, 8,
    // the panel's first slot.
    glyph(page, font, c, boxX + 3, boxY + 2, height);
    for (int shown : previewChars)
        if (shown == c) preview(page, font, height);
    const int rows = height < 1 ? 1 : height;
    // Text cells up to 16 rows, beyond them cells of 224 / height pixel rows
    // (the top rows of the same cells).
    const int cell = rows > 16 ? 224 / rows : cellHeight;
    const uint8_t* blank = host::romFonts().font8x14 + ' ' * cellHeight;
    const uint8_t* block = host::romFonts().font8x14 + 0xDB * cellHeight;
    for (int row = 0; row < rows; ++row) {
        const uint8_t bits = font.rows[c * font.stride + row];
        // The grid starts at x 16, y 28. With 32 rows a cell is 7 pixels high, so row 31 starts at
        // y 245.
        uint8_t* at = page + (28 + cell * row) * width + 16;
        for (int line = 0; line < cell; ++line, at += width)
            for (int column = 0; column < 8; ++column)
                row8(at + 8 * column, (bits & (0x80 >> column)) ? block[line] : blank[line],
                     lightGrey, black);
    }
    const int bottom = 28 + cell * rows;
    // The lines go last because they run over the cells' first column and first row. Nine uprights
    // and rows + 1 levels close the grid on every side.
    for (int x = 16; x <= 80; x += 8) upright(page, x, 28, bottom, lightGrey);
    for (int y = 28; y <= bottom; y += cell) level(page, 16, 80, y, lightGrey);
}

// Reads exactly 2000 characters and doesn't look for a terminator, so the string must be at least
// that long.
void textScreen(const char* s, uint8_t colour, uint8_t* page) {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column)
            character(page, row, column, static_cast<uint8_t>(*s++), colour);
}

void textModePixels(uint8_t* pixels) {
    // A VGA's 80 cells of 9 dots a line: eight from the glyph row, the ninth
    // the background (or, for the line-drawing characters C0h to DFh, the
    // eighth again).
    const host::AdapterState& a = host::adapter();
    const int height = a.charHeight;
    for (int row = 0; row < a.rows; ++row) {
        const host::TextCell* cells = a.text.data() + row * host::textColumns;
        uint64_t ink[host::textColumns], paper[host::textColumns];
        const uint8_t* glyphs[host::textColumns];
        bool lineGraphics[host::textColumns];
        // Colours and glyph addresses are worked out once for each text row, then reused for all
        // its pixel lines.
        for (int column = 0; column < host::textColumns; ++column) {
            ink[column] = host::everyByte(cells[column].attribute & 0x0F);
            // Three bits only, so the background is a colour from 0 to 7 and the attribute's top
            // bit has no effect.
            paper[column] = host::everyByte((cells[column].attribute >> 4) & 0x07);
            glyphs[column] = a.textFont[0] + cells[column].character * host::maxCharHeight;
            lineGraphics[column] = (cells[column].character & 0xE0) == 0xC0;
        }
        for (int line = 0; line < height; ++line)
            for (int column = 0; column < host::textColumns; ++column, pixels += 9) {
                const uint8_t bits = glyphs[column][line];
                const uint64_t mask = host::rowMasks.mask[bits];
                const uint64_t out = (ink[column] & mask) | (paper[column] & ~mask);
                std::memcpy(pixels, &out, sizeof out);
                // All eight bytes of ink and paper are alike, so the low one gives the colour
                // whatever the byte order.
                pixels[8] = static_cast<uint8_t>(
                    (lineGraphics[column] && (bits & 1) ? ink[column] : paper[column]) & 0x0F);
            }
    }
    // pixels now points just after the last text line, and the rest of the 400 lines go black:
    // none for 25 rows of 16. The rows times the height must not exceed 400.
    std::memset(pixels, 0, static_cast<size_t>(400 - a.rows * height) * 720);
}

namespace {

// Cuts the text off at column 80, so a long string can't run into the next row.
void cellText(host::TextCell* cells, int row, int column, const char* s, uint8_t attribute) {
    for (host::TextCell* cell = cells + row * host::textColumns + column; *s != 0 && column < 80;
         ++s, ++column)
        *cell++ = {static_cast<uint8_t>(*s), attribute};
}

}  // namespace

void testPage(const char* fontName, int height, bool nineDot, uint8_t attribute, const char* typed,
              host::TextCell* cells, host::CursorPosition* cursor) {
    // Only the first 24 rows; the padded prompt line fills the last one.
    for (int i = 0; i < 24 * host::textColumns; ++i) cells[i] = {' ', attribute};
    char line[81];
    std::snprintf(line, sizeof line, "%s  8x%d  80x25 text, %d-dot", fontName, height,
                  nineDot ? 9 : 8);
    cellText(cells, 0, 0, line, attribute);
    cellText(cells, 2, 0, "   0 1 2 3 4 5 6 7 8 9 A B C D E F", attribute);
    for (int high = 0; high < 16; ++high) {
        const char label[3] = {"0123456789ABCDEF"[high], '0', 0};
        cellText(cells, 3 + high, 0, label, attribute);
        // Codes are stored directly, since cellText would stop at code 0. Code 41h lands in row 7,
        // column 5, under the heading's 1.
        for (int low = 0; low < 16; ++low)
            cells[(3 + high) * host::textColumns + 3 + 2 * low] = {
                static_cast<uint8_t>(high << 4 | low), attribute};
    }
    cellText(cells, 3, 40, "The quick brown fox jumps over the lazy", attribute);
    cellText(cells, 4, 40, "dog. THE QUICK BROWN FOX JUMPS OVER THE", attribute);
    cellText(cells, 5, 40, "LAZY DOG. 0123456789 !\"#$%&'()*+,-./:;", attribute);
    cellText(cells, 6, 40, "<=>?@[\\]^_`{|}~", attribute);
    cellText(cells, 8, 40,
             "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB",
             attribute);
    cellText(cells, 9, 40,
             "\xB3\xB0\xB1\xB2\xB3\xDB\xDC\xDF\xB3  \xBA\xB0\xB1\xB2\xBA\xDB\xDD\xDE\xBA",
             attribute);
    cellText(cells, 10, 40,
             "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4  \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9",
             attribute);
    cellText(cells, 11, 40,
             "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9  \xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC",
             attribute);
    // Two characters and a field of 78 make exactly 80, which wipes leftovers of longer input;
    // snprintf cuts off anything beyond that.
    std::snprintf(line, sizeof line, "> %-78s", typed);
    cellText(cells, 24, 0, line, attribute);
    // The cursor follows the typed text, at column 2 when it is empty, and stays at column 79 from
    // 77 characters on.
    const size_t end = 2 + std::strlen(typed);
    *cursor = {24, static_cast<uint8_t>(end < 80 ? end : 79)};
}

// Returns false if the room can't be reserved, before the count or any row is set.
bool makeWholeFont(GlyphStore* store) {
    initGlyphStore(store);
    if (!reserveGlyphs(store, 512, 32)) return false;
    store->glyphCount = 512;
    // The unsigned product wraps and its top byte is kept, giving varied rows that are the same on
    // each run: 0, 133, 11 for the first three.
    for (int32_t i = 0; i < 512 * 32; ++i)
        store->rows[i] = static_cast<uint8_t>((i * 2246822519u) >> 24);
    return true;
}

}  // namespace straight
