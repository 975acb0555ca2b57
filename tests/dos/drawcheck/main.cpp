// DRAWCHK.COM: checks the DOS drawing that goes straight into display memory
// against the BIOS's own reading of the pixels (INT 10h AH=0Dh): glyph rows
// in every pair of the 16 colours at all eight pixel offsets within a byte,
// the pixels beside them left alone, XOR colours, single pixels, and the
// characters of writeCharAttr pixel for pixel against the BIOS's AH=09h on
// both display pages. Prints "DRAWCHK: as the BIOS reads them" and exits
// with 0, or the first pixel that differs and exits with 1.
#include <stdint.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

namespace {

constexpr uint8_t background = 9;
constexpr uint8_t firstRows[] = {0xA5, 0x5A, 0xFF, 0x00, 0x81};  // an odd count
constexpr uint8_t secondRows[] = {0x3C, 0xC3};
constexpr uint8_t rowCount = sizeof firstRows;

// AH=0Dh, BH=page, CX=x, DX=y: the colour of one pixel.
uint8_t readPixel(uint8_t page, int x, int y) {
    dos::Registers r;
    r.ax = 0x0D00;
    r.bx = static_cast<uint16_t>(page << 8);
    r.cx = static_cast<uint16_t>(x);
    r.dx = static_cast<uint16_t>(y);
    dos::int10(r);
    return static_cast<uint8_t>(r.ax);
}

bool expect(uint8_t page, int x, int y, uint8_t wanted, const char* what) {
    const uint8_t seen = readPixel(page, x, y);
    if (seen == wanted) return true;
    setVideoMode(videoModeText80x25);
    consoleWrite("DRAWCHK: %s: pixel (%d,%d) on page %d is %d, not %d\n", what, x, y, page, seen,
                 wanted);
    return false;
}

// A cell for each colour pair: the rows at x, y and a frame of background
// pixels around them.
bool checkRows(int shift) {
    for (int set = 0; set < 16; ++set)
        for (int clear = 0; clear < 16; ++clear) {
            const int x = 40 * set + 8 + shift;
            const int y = 21 * clear + 2;
            for (int j = -1; j <= rowCount; ++j)
                for (int i = -1; i <= 8; ++i) dos::biosPlotPixel(x + i, y + j, background);
            plotGlyphRows(x, y, firstRows, rowCount, set, clear);
            // The same colours again: the prepared ones, over part of it.
            plotGlyphRows(x, y + 1, secondRows, sizeof secondRows, set, clear);
            for (int j = -1; j <= rowCount; ++j)
                for (int i = -1; i <= 8; ++i) {
                    uint8_t wanted = background;
                    if (j >= 0 && j < rowCount && i >= 0 && i < 8) {
                        const uint8_t row = j >= 1 && j <= 2 ? secondRows[j - 1] : firstRows[j];
                        wanted = (row & (0x80 >> i)) ? set : clear;
                    }
                    if (!expect(1, x + i, y + j, wanted, "glyph rows")) return false;
                }
        }
    return true;
}

// XOR colours flip the background's bits; a single pixel and a one-row
// call land where they should.
bool checkXorAndPixels() {
    for (int i = -1; i <= 8; ++i) dos::biosPlotPixel(100 + i, 340, background);
    plotGlyphRow(100, 340, 0xF0, 0x83, 0x80);
    for (int i = 0; i < 8; ++i)
        if (!expect(1, 100 + i, 340, i < 4 ? background ^ 3 : background, "XOR row")) return false;
    for (int k = 0; k < 16; ++k) {
        const int x = 200 + 3 * k;
        dos::biosPlotPixel(x - 1, 345, background);
        dos::biosPlotPixel(x + 1, 345, background);
        plotPixel(static_cast<int16_t>(x), 345, static_cast<uint8_t>(k));
        if (!expect(1, x, 345, static_cast<uint8_t>(k), "pixel") ||
            !expect(1, x - 1, 345, background, "beside a pixel") ||
            !expect(1, x + 1, 345, background, "beside a pixel"))
            return false;
    }
    return true;
}

// Each character written directly beside the same one from the BIOS.
bool checkCharacters() {
    static const uint8_t characters[] = {0x00, 'A', 'g', 0xB1, 0xDB, 0xFF};
    for (uint8_t page = 0; page <= 1; ++page)
        for (uint8_t colour = 0; colour < 16; ++colour)
            for (uint8_t k = 0; k < sizeof characters; ++k) {
                const uint8_t row = static_cast<uint8_t>(colour + 4 * page);
                const uint8_t column = static_cast<uint8_t>(4 * k);
                setCursor(row, column, page);
                writeCharAttr(characters[k], static_cast<uint8_t>(colour ^ 5), page);
                writeCharAttr(characters[k], colour, page);  // over a differing one
                setCursor(row, static_cast<uint8_t>(column + 1), page);
                dos::videoThroughBios = true;
                writeCharAttr(characters[k], colour, page);
                dos::videoThroughBios = false;
                for (int y = 14 * row; y < 14 * row + 14; ++y)
                    for (int x = 8 * column; x < 8 * column + 8; ++x)
                        if (!expect(page, x, y, readPixel(page, x + 8, y), "character"))
                            return false;
            }
    return true;
}

}  // namespace

// The cursors that setCursor and getCursor keep straight in the BIOS data
// area in mode 10h are the ones the BIOS's own AH=02h and AH=03h set and
// read, on every page.
bool checkCursors() {
    for (uint8_t page = 0; page < 8; ++page) {
        const uint8_t row = static_cast<uint8_t>(3 * page + 1),
                      column = static_cast<uint8_t>(79 - page);
        setCursor(row, column, page);
        dos::Registers r;
        r.ax = 0x0300;
        r.bx = static_cast<uint16_t>(page << 8);
        dos::int10(r);
        if (r.dx != (row << 8 | column)) {
            setVideoMode(videoModeText80x25);
            consoleWrite("DRAWCHK: the BIOS reads page %d's cursor as %04X, not %02X%02X\n", page,
                         r.dx, row, column);
            return false;
        }
        r = dos::Registers{};
        r.ax = 0x0200;
        r.bx = static_cast<uint16_t>(page << 8);
        r.dx = static_cast<uint16_t>(column << 8 | row);
        dos::int10(r);
        uint8_t seenRow = 0, seenColumn = 0;
        getCursor(page, &seenRow, &seenColumn);
        if (seenRow != column || seenColumn != row) {
            setVideoMode(videoModeText80x25);
            consoleWrite("DRAWCHK: getCursor reads page %d's cursor as %d,%d, not %d,%d\n", page,
                         seenRow, seenColumn, column, row);
            return false;
        }
    }
    return true;
}

int programMain(int, char**) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    for (int shift = 0; shift < 8; ++shift)
        if (!checkRows(shift)) return 1;
    if (!checkXorAndPixels()) return 1;
    setVideoMode(videoModeEga640x350);
    if (!checkCharacters()) return 1;
    if (!checkCursors()) return 1;
    setVideoMode(videoModeText80x25);
    consoleWrite("DRAWCHK: as the BIOS reads them\n");
    return 0;
}
