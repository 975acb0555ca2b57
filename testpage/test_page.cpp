// The test page of a font in text mode.
#include "testpage/test_page.h"

#include <stdio.h>
#include <string.h>

#include "platform/bios.h"
#include "text/cp437.h"

namespace {

constexpr uint8_t widestPage = 80;
constexpr int16_t halfGlyphs = 256;
constexpr int16_t mostPageGlyphs = 512;
// The 512-character table: each row's two halves from these columns.
constexpr uint8_t firstHalfColumn = 3;
constexpr uint8_t secondHalfColumn = 20;

// The glyph that shows code page 437's character `code`: the one the font's
// table gives it, else the font's "?"; in a font without a table, glyph
// `code`.
int16_t glyphFor(const TestPage& page, uint8_t code) {
    const GlyphStore* font = page.font;
    if (font == nullptr || font->table != tableUnicode) return code;
    uint32_t character = cp437Characters[code];
    for (int tries = 0; tries < 2; ++tries, character = '?') {
        const int32_t glyph = glyphForCharacter(font, character);
        if (glyph >= 0 && glyph < testPageGlyphs(page)) return static_cast<int16_t>(glyph);
    }
    return code;
}

// Glyphs of the second half take the intensity bit the other way.
uint8_t attributeOf(const TestPage& page, int16_t glyph) {
    return glyph >= halfGlyphs ? static_cast<uint8_t>(page.attribute ^ attributeIntensity)
                               : page.attribute;
}

// Glyph `glyph` itself in cell (row, column).
void cell(const TestPage& page, uint8_t row, uint8_t column, int16_t glyph) {
    setCursor(row, column, 0);
    writeCharAttr(static_cast<uint8_t>(glyph), attributeOf(page, glyph), 0);
}

// `count` glyphs from (row, column), cut at the last column: each run of one
// attribute in one text write, a glyph whose code is 0 (which would end the
// text) in a cell of its own.
void cells(const TestPage& page, uint8_t row, uint8_t column, const int16_t* glyphs, int count) {
    if (count > page.columns - column) count = page.columns - column;
    char run[widestPage + 1];
    int k = 0;
    while (k < count) {
        const uint8_t place = static_cast<uint8_t>(column + k);
        if ((glyphs[k] & 0xFF) == 0) {
            cell(page, row, place, glyphs[k++]);
            continue;
        }
        // A run keeps to one half of the glyphs, which is one attribute.
        const bool second = glyphs[k] >= halfGlyphs;
        int length = 0;
        for (; k < count && (glyphs[k] & 0xFF) != 0 && (glyphs[k] >= halfGlyphs) == second; ++k)
            run[length++] = static_cast<char>(glyphs[k]);
        run[length] = 0;
        setCursor(row, place, 0);
        writeTextAttr(run, attributeOf(page, glyphs[k - 1]), 0);
    }
}

// Text from (row, column), cut at the last column, each character by its
// glyph: in a font without a table, the text itself.
void write(const TestPage& page, uint8_t row, uint8_t column, const char* text) {
    const size_t length = strlen(text);
    const int room = page.columns - column;
    const int count = length < static_cast<size_t>(room) ? static_cast<int>(length) : room;
    if (count <= 0) return;
    if (page.font == nullptr || page.font->table != tableUnicode) {
        char cut[widestPage + 1];
        if (text[count] != 0) {
            memcpy(cut, text, static_cast<size_t>(count));
            cut[count] = 0;
            text = cut;
        }
        setCursor(row, column, 0);
        writeTextAttr(text, page.attribute, 0);
        return;
    }
    int16_t glyphs[widestPage];
    for (int k = 0; k < count; ++k) glyphs[k] = glyphFor(page, static_cast<uint8_t>(text[k]));
    cells(page, row, column, glyphs, count);
}

// `at` keeps the last row for the typed line.
void at(const TestPage& page, uint8_t row, uint8_t column, const char* text) {
    if (row + 1 >= page.rows || column >= page.columns) return;
    write(page, row, column, text);
}

// The glyph table: 16 rows of 16, their codes in hexadecimal; with 512
// glyphs both halves in each row.
void drawTable(const TestPage& page) {
    const bool both = testPageGlyphs(page) > halfGlyphs;
    if (both) {
        at(page, 1, 0, "   000-0FF          100-1FF");
        at(page, 2, 0, "   0123456789ABCDEF 0123456789ABCDEF");
    } else {
        at(page, 2, 0, "   0 1 2 3 4 5 6 7 8 9 A B C D E F");
    }
    // Each row in one go from its label on, the cells between the glyphs
    // blank as the cleared page has them.
    const int16_t blank = glyphFor(page, ' ');
    for (int high = 0; high < 16; ++high) {
        const uint8_t row = static_cast<uint8_t>(3 + high);
        if (row + 1 >= page.rows) return;
        int16_t glyphs[secondHalfColumn + 16];
        glyphs[0] = glyphFor(page, static_cast<uint8_t>("0123456789ABCDEF"[high]));
        glyphs[1] = glyphFor(page, '0');
        for (int k = 2; k < secondHalfColumn + 16; ++k) glyphs[k] = blank;
        for (int low = 0; low < 16; ++low) {
            const int16_t glyph = static_cast<int16_t>(high << 4 | low);
            if (!both) {
                glyphs[3 + 2 * low] = glyph;
                continue;
            }
            glyphs[firstHalfColumn + low] = glyph;
            glyphs[secondHalfColumn + low] = static_cast<int16_t>(halfGlyphs + glyph);
        }
        cells(page, row, 0, glyphs, both ? secondHalfColumn + 16 : 3 + 2 * 15 + 1);
    }
}

// The sample of text from (top, left), and the box drawing under it.
void drawSample(const TestPage& page, uint8_t left, uint8_t top) {
    at(page, top, left, "The quick brown fox jumps over the lazy");
    at(page, static_cast<uint8_t>(top + 1), left, "dog. THE QUICK BROWN FOX JUMPS OVER THE");
    at(page, static_cast<uint8_t>(top + 2), left, "LAZY DOG. 0123456789 !\"#$%&'()*+,-./:;");
    at(page, static_cast<uint8_t>(top + 3), left, "<=>?@[\\]^_`{|}~");
    const uint8_t box = static_cast<uint8_t>(top + 5);
    at(page, box, left,
       "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB");
    at(page, static_cast<uint8_t>(box + 1), left,
       "\xB3\xB0\xB1\xB2\xB3\xDB\xDC\xDF\xB3  \xBA\xB0\xB1\xB2\xBA\xDB\xDD\xDE\xBA");
    at(page, static_cast<uint8_t>(box + 2), left,
       "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4  \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9");
    at(page, static_cast<uint8_t>(box + 3), left,
       "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9  \xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC");
}

}  // namespace

int16_t testPageGlyphs(const TestPage& page) {
    return page.font != nullptr && page.font->glyphCount > halfGlyphs ? mostPageGlyphs : halfGlyphs;
}

void loadTestPageFont(const TestPage& page, int16_t first) {
    constexpr int16_t glyphsACall = 16;
    if (page.font == nullptr) return;
    const size_t rows = static_cast<size_t>(page.height);
    // A store has room for whole banks of 256, blank past its glyphs.
    uint8_t packed[glyphsACall * mostGlyphRows];
    for (int16_t glyph = first; glyph < testPageGlyphs(page); ++glyph) {
        const int16_t place = glyph % glyphsACall;
        memcpy(packed + place * rows, glyphRowsToRead(page.font, glyph), rows);
        if (place == glyphsACall - 1)
            loadUserFont(packed, glyphsACall, static_cast<uint16_t>((glyph - place) % halfGlyphs),
                         static_cast<uint8_t>(glyph / halfGlyphs), static_cast<uint8_t>(rows));
    }
}

void selectTestPageMaps(const TestPage& page) {
    if (testPageGlyphs(page) <= halfGlyphs) return;
    setCharacterMaps(page.attribute & attributeIntensity ? characterMapsBlock1Dim
                                                         : characterMapsBlock1Bright);
}

void drawTestPageTypedLine(const TestPage& page) {
    char line[widestPage + 1];
    snprintf(line, sizeof line, "> %-*s", page.columns - 2, page.typed);
    const uint8_t row = static_cast<uint8_t>(page.rows - 1);
    write(page, row, 0, line);
    const size_t end = 2 + strlen(page.typed);
    setCursor(row, static_cast<uint8_t>(end < page.columns ? end : page.columns - 1), 0);
}

void drawTestPageRow(const TestPage& page, uint8_t row, const char* text) {
    char line[widestPage + 1];
    snprintf(line, sizeof line, "%-*.*s", page.columns, page.columns, text);
    write(page, row, 0, line);
}

void drawTestPage(const TestPage& page) {
    char line[widestPage + 1];
    memset(line, ' ', page.columns);
    line[page.columns] = 0;
    for (uint8_t row = 0; row + 1 < page.rows; ++row) at(page, row, 0, line);

    snprintf(line, sizeof line, "%s  8x%d  %dx%d text, %d-dot", page.fontName, page.height,
             page.columns, page.rows, page.nineDot ? 9 : 8);
    at(page, 0, 0, line);
    // In 80 columns the sample and the box drawing stand beside the table;
    // in 40 each half has the page's rows under the first.
    const bool wide = page.columns >= widestPage;
    if (!wide) at(page, 0, 36, page.half ? " 2/2" : " 1/2");
    if (wide || page.half == 0) drawTable(page);
    if (wide || page.half == 1) drawSample(page, wide ? 40 : 0, wide ? 3 : 2);
    drawTestPageTypedLine(page);
}
