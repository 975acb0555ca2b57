// F10: the font as text, in the adapter's own text mode. The font being
// edited is loaded as the text font at its height, a test page shows every
// character, a sample, box drawing and a line to type into; Tab, F9 and F8
// change the columns, the character width and the colours; Esc or F10 goes
// back to the working screen, drawn again as it was.
#include <stdio.h>
#include <string.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

constexpr uint8_t videoModeText40x25 = 0x01;
constexpr uint8_t pageColumns80 = 80;
constexpr uint8_t pageColumns40 = 40;
constexpr uint16_t textScanLinesEga = 350;
constexpr uint16_t textScanLinesVga = 400;

// The colour pairs F8 steps through; the last is a bright background,
// which wants the attribute's bit 7 as intensity rather than blink.
constexpr uint8_t colourPairs[] = {0x07, 0x70, 0x1F, 0x0E, 0xF0};
constexpr int colourPairCount = sizeof colourPairs;
constexpr uint8_t brightBackground = 0x80;

// The line typed into, kept for the next preview of the run.
constexpr int typedBytes = pageColumns80 - 2;
char typed[typedBytes + 1];

struct Preview {
    bool wide;     // 80 columns (mode 3), else 40 (mode 1)
    bool nineDot;  // a VGA's 9-dot characters, else 8
    int pair;      // of colourPairs
    uint8_t rows;
};
Preview preview = {true, true, 0, 25};

bool isVga() {
    return workspace.adapterClass > adapterEgaColour;
}

uint8_t columns() {
    return preview.wide ? pageColumns80 : pageColumns40;
}

uint8_t attribute() {
    return colourPairs[preview.pair];
}

// The font being edited as the text font: 16 glyphs at a time, each of its
// rows at the character height.
void loadEditedFont() {
    const int16_t height = workspace.charHeight;
    uint8_t packed[16 * glyphStoreRows];
    for (int first = 0; first < glyphCount; first += 16) {
        for (int c = 0; c < 16; ++c)
            memcpy(packed + c * height, glyphRow(first + c, 0), static_cast<size_t>(height));
        loadUserFont(packed, 16, static_cast<uint16_t>(first), 0, static_cast<uint8_t>(height));
    }
}

// Text from (row, column), cut at the last column; the last row is the
// typed line's alone.
void write(uint8_t row, uint8_t column, const char* text) {
    char line[pageColumns80 + 1];
    snprintf(line, sizeof line, "%.*s", columns() - column, text);
    setCursor(row, column, 0);
    writeTextAttr(line, attribute(), 0);
}

void at(uint8_t row, uint8_t column, const char* text) {
    if (row + 1 >= preview.rows || column >= columns()) return;
    char line[pageColumns80 + 1];
    snprintf(line, sizeof line, "%.*s", columns() - column, text);
    setCursor(row, column, 0);
    writeTextAttr(line, attribute(), 0);
}

// The last row: "> ", the typed text, blanks, the cursor after the text.
void drawTypedLine() {
    char line[pageColumns80 + 1];
    snprintf(line, sizeof line, "> %-*s", columns() - 2, typed);
    const uint8_t row = static_cast<uint8_t>(preview.rows - 1);
    write(row, 0, line);
    const size_t end = 2 + strlen(typed);
    setCursor(row, static_cast<uint8_t>(end < columns() ? end : columns() - 1), 0);
}

// The test page: the font, its height and the mode on the first row; all
// 256 characters as a 16 x 16 table with their codes; a sample of text; box
// drawing with the shading blocks; the typed line on the last row.
void drawPage() {
    char line[pageColumns80 + 1];
    memset(line, ' ', columns());
    line[columns()] = 0;
    for (uint8_t row = 0; row + 1 < preview.rows; ++row) at(row, 0, line);

    snprintf(line, sizeof line, "%s  8x%d  %dx%d text, %d-dot", shownFontName(),
             workspace.charHeight, columns(), preview.rows, preview.nineDot ? 9 : 8);
    at(0, 0, line);
    at(2, 0, "   0 1 2 3 4 5 6 7 8 9 A B C D E F");
    for (int high = 0; high < 16; ++high) {
        char cells[40];
        int n = snprintf(cells, sizeof cells, "%X0", high);
        for (int low = 0; low < 16; ++low) {
            cells[n++] = ' ';
            cells[n++] = static_cast<char>(high << 4 | low);
        }
        cells[n] = 0;
        // Character 0 ends a text: the cells go one by one.
        if (3 + high + 1 >= preview.rows) continue;
        for (int k = 0; k < n; ++k) {
            setCursor(static_cast<uint8_t>(3 + high), static_cast<uint8_t>(k), 0);
            writeCharAttr(static_cast<uint8_t>(cells[k]), attribute(), 0);
        }
    }
    // Beside the table in 80 columns, below it in 40.
    const uint8_t left = preview.wide ? 40 : 0;
    const uint8_t top = preview.wide ? 3 : 19;
    at(top, left, "The quick brown fox jumps over the lazy");
    at(static_cast<uint8_t>(top + 1), left, "dog. THE QUICK BROWN FOX JUMPS OVER THE");
    if (preview.wide) {
        at(static_cast<uint8_t>(top + 2), left, "LAZY DOG. 0123456789 !\"#$%&'()*+,-./:;");
        at(static_cast<uint8_t>(top + 3), left, "<=>?@[\\]^_`{|}~");
    }
    const uint8_t box = static_cast<uint8_t>(top + (preview.wide ? 5 : 2));
    at(box, left, "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB");
    at(static_cast<uint8_t>(box + 1), left,
       "\xB3\xB0\xB1\xB2\xB3\xDB\xDC\xDF\xB3  \xBA\xB0\xB1\xB2\xBA\xDB\xDD\xDE\xBA");
    at(static_cast<uint8_t>(box + 2), left,
       "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4  \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9");
    at(static_cast<uint8_t>(box + 3), left,
       "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9  \xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC");
    drawTypedLine();
}

// The mode, the font, the character width and the colours, then the page.
void enterTextMode() {
    setVideoMode(preview.wide ? static_cast<uint8_t>(videoModeText80x25) : videoModeText40x25);
    loadEditedFont();
    preview.rows = static_cast<uint8_t>((isVga() ? textScanLinesVga : textScanLinesEga) /
                                        workspace.charHeight);
    if (isVga() && !preview.nineDot) setNineDotCharacters(false);
    setBlinking((attribute() & brightBackground) == 0);
    drawPage();
}

}  // namespace

void showPreview(bool editing) {
    if (!isVga()) preview.nineDot = false;
    enterTextMode();
    for (;;) {
        const uint8_t key = readKey();
        if (key == keyExtended) {
            const uint8_t scan = readKey();
            if (scan == scanF10) break;
            if (scan == scanF9 && isVga()) {
                preview.nineDot = !preview.nineDot;
                setNineDotCharacters(preview.nineDot);
                drawPage();
            } else if (scan == scanF8) {
                preview.pair = (preview.pair + 1) % colourPairCount;
                setBlinking((attribute() & brightBackground) == 0);
                drawPage();
            }
            continue;
        }
        if (key == keyEsc) break;
        if (key == keyTab) {
            preview.wide = !preview.wide;
            enterTextMode();
        } else if (key == keyBackspace) {
            const size_t length = strlen(typed);
            if (length > 0) typed[length - 1] = 0;
            drawTypedLine();
        } else if (key >= ' ') {
            const size_t length = strlen(typed);
            if (length < static_cast<size_t>(columns() - 3) && length < typedBytes) {
                typed[length] = static_cast<char>(key);
                typed[length + 1] = 0;
            }
            drawTypedLine();
        }
    }
    setVideoMode(videoModeEga640x350);
    redrawWorkingScreen(editing);
    setDisplayPage(workPage);
}
