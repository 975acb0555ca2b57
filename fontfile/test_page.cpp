// The test page of a font in text mode.
#include "fontfile/test_page.h"

#include <stdio.h>
#include <string.h>

#include "platform/bios.h"

namespace {

// Paints a fixed page through the BIOS text calls: blanks first, then the heading, the character
// table, the sample text and the boxes, and last the typed line. Most strings pass through a row
// check and a cut at the right edge, so short pages lose rows instead of scrolling. Line buffers
// are sized by this constant, so a page may have at most 80 columns.
constexpr uint8_t widestPage = 80;

// Text from (row, column), cut at the last column; `at` keeps the last row
// for the typed line.
void write(const TestPage& page, uint8_t row, uint8_t column, const char* text) {
    char line[widestPage + 1];
    // The column must not exceed the page's: a negative precision counts as none and would not
    // cut.
    snprintf(line, sizeof line, "%.*s", page.columns - column, text);
    setCursor(row, column, 0);
    writeTextAttr(line, page.attribute, 0);
}

void at(const TestPage& page, uint8_t row, uint8_t column, const char* text) {
    if (row + 1 >= page.rows || column >= page.columns) return;
    write(page, row, column, text);
}

}  // namespace

void drawTestPageTypedLine(const TestPage& page) {
    char line[widestPage + 1];
    // Padding to the full width wipes what a longer earlier text left behind.
    snprintf(line, sizeof line, "> %-*s", page.columns - 2, page.typed);
    const uint8_t row = static_cast<uint8_t>(page.rows - 1);
    write(page, row, 0, line);
    const size_t end = 2 + strlen(page.typed);
    // Five typed characters put the cursor at column 7; a text that fills the row holds it on the
    // last column.
    setCursor(row, static_cast<uint8_t>(end < page.columns ? end : page.columns - 1), 0);
}

void drawTestPage(const TestPage& page) {
    char line[widestPage + 1];
    memset(line, ' ', page.columns);
    line[page.columns] = 0;
    for (uint8_t row = 0; row + 1 < page.rows; ++row) at(page, row, 0, line);

    snprintf(line, sizeof line, "%s  8x%d  %dx%d text, %d-dot", page.fontName, page.height,
             page.columns, page.rows, page.nineDot ? 9 : 8);
    at(page, 0, 0, line);
    at(page, 2, 0, "   0 1 2 3 4 5 6 7 8 9 A B C D E F");
    for (int high = 0; high < 16; ++high) {
        char cells[40];
        int n = snprintf(cells, sizeof cells, "%X0", high);
        for (int low = 0; low < 16; ++low) {
            cells[n++] = ' ';
            // Row A, column 5 gives A5h, at screen column 3 + 2 * 5 = 13, under its heading digit.
            cells[n++] = static_cast<char>(high << 4 | low);
        }
        cells[n] = 0;
        // Character 0 ends a text: the cells go one by one.
        if (3 + high + 1 >= page.rows) continue;
        for (int k = 0; k < n; ++k) {
            setCursor(static_cast<uint8_t>(3 + high), static_cast<uint8_t>(k), 0);
            // Where char is signed, codes from 80h up are negative until cast back.
            writeCharAttr(static_cast<uint8_t>(cells[k]), page.attribute, 0);
        }
    }
    // Beside the table in 80 columns, below it in 40.
    const bool wide = page.columns >= widestPage;
    const uint8_t left = wide ? 40 : 0;
    // The table covers rows 3 to 18 and columns 0 to 33, so both places are clear of it.
    const uint8_t top = wide ? 3 : 19;
    at(page, top, left, "The quick brown fox jumps over the lazy");
    at(page, static_cast<uint8_t>(top + 1), left, "dog. THE QUICK BROWN FOX JUMPS OVER THE");
    if (wide) {
        at(page, static_cast<uint8_t>(top + 2), left, "LAZY DOG. 0123456789 !\"#$%&'()*+,-./:;");
        at(page, static_cast<uint8_t>(top + 3), left, "<=>?@[\\]^_`{|}~");
    }
    const uint8_t box = static_cast<uint8_t>(top + (wide ? 5 : 2));
    at(page, box, left,
       "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB");
    at(page, static_cast<uint8_t>(box + 1), left,
       "\xB3\xB0\xB1\xB2\xB3\xDB\xDC\xDF\xB3  \xBA\xB0\xB1\xB2\xBA\xDB\xDD\xDE\xBA");
    at(page, static_cast<uint8_t>(box + 2), left,
       "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4  \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9");
    at(page, static_cast<uint8_t>(box + 3), left,
       "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9  \xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC");
    // Comes last because it leaves the cursor after the typed text.
    drawTestPageTypedLine(page);
}
