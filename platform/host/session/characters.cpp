// Characters and the cursor (INT 10h AH=02h, AH=03h, AH=09h), and the
// teletype output that DOS console writes end in.
#include <algorithm>
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/session/services.h"
#include "platform/host/session/session.h"

namespace host {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char backspace = '\b';
constexpr char bell = '\a';

// The mask folds a page number into the stored cursors, so cursorPages has to be a power of two
// for each page to reach its own entry. Callers get a reference and move the cursor in place.
CursorPosition& cursorOf(int page) {
    return adapter().cursors[page & (cursorPages - 1)];
}

// Positions outside the current mode are dropped silently, since setCursor stores whatever it is
// given. Rows lie textColumns apart even when the mode shows fewer columns; scrolling, teletype
// output and textCell rely on the same spacing.
void putTextCell(int row, int column, uint8_t character, uint8_t attribute) {
    AdapterState& a = adapter();
    if (row >= a.rows || column >= a.columns) return;
    a.text[static_cast<size_t>(row) * textColumns + column] = {character, attribute};
    markScreenChanged();
}

void scrollTextUp() {
    AdapterState& a = adapter();
    auto first = a.text.begin();
    // The target starts before the source, so this forward copy may overlap itself. The last row
    // still holds its old text afterwards and has to be emptied.
    std::copy(first + textColumns, first + a.rows * textColumns, first);
    std::fill(first + (a.rows - 1) * textColumns, first + a.rows * textColumns, TextCell{});
    markScreenChanged();
}

// Advances a cursor over one written cell: right, then to the next row after
// the last column (79, or 39 in a 40-column mode).
void stepRight(CursorPosition& cursor) {
    if (cursor.column < adapter().columns - 1) {
        ++cursor.column;
    } else {
        cursor.column = 0;
        // The row may end up one past the bottom here; teletypeText scrolls and pulls it back.
        ++cursor.row;
    }
}

// Carries out a control character on the cursor as the DOS console does;
// false for a character that is to be drawn.
bool applyControl(CursorPosition& cursor, char c) {
    switch (c) {
        case carriageReturn:
            cursor.column = 0;
            return true;
        case lineFeed:
            // The C library writes a line end as CR LF on DOS.
            cursor.column = 0;
            ++cursor.row;
            return true;
        case backspace:
            // Backspace stops at the first column and erases nothing; the next character
            // overwrites the cell.
            if (cursor.column > 0) --cursor.column;
            return true;
        // The bell is consumed without a sound, so that its code is not drawn as a glyph.
        case bell:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Pages hold one byte per pixel, so a glyph row of eight pixels is handled as one 64-bit value:
// the row's bits select a mask, and the mask keeps the colour where the glyph has ink. The page
// has to be below graphicsPages, which writeCharAttr checks before it calls.
void drawGraphicsChar(int page, int row, int column, uint8_t character, uint8_t colour) {
    if (row >= graphicsTextRows || column >= textColumns) return;
    const uint64_t ink = everyByte(colour & 0x0F);
    uint8_t* cell = adapter().pages[page].data() +
                    static_cast<size_t>(row) * graphicsCellHeight * graphicsWidth +
                    column * cellWidth;
    const uint8_t* glyph = romFonts().font8x14 + character * graphicsCellHeight;
    // With the XOR bit set the ink is combined with the pixels already there, so drawing the same
    // character twice restores them. Without it the whole cell is replaced, and pixels outside the
    // glyph become 0.
    if (colour & xorColourBit) {
        for (int y = 0; y < graphicsCellHeight; ++y, cell += graphicsWidth) {
            uint64_t pixels;
            std::memcpy(&pixels, cell, sizeof pixels);
            pixels ^= ink & rowMasks.mask[glyph[y]];
            std::memcpy(cell, &pixels, sizeof pixels);
        }
    } else {
        for (int y = 0; y < graphicsCellHeight; ++y, cell += graphicsWidth) {
            const uint64_t pixels = ink & rowMasks.mask[glyph[y]];
            std::memcpy(cell, &pixels, sizeof pixels);
        }
    }
    markScreenChanged();
}

void teletypeText(const char* text, size_t length) {
    AdapterState& a = adapter();
    CursorPosition& cursor = cursorOf(0);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (!applyControl(cursor, c)) {
            if (cursor.row < a.rows && cursor.column < a.columns) {
                TextCell& cell =
                    a.text[static_cast<size_t>(cursor.row) * textColumns + cursor.column];
                // Only the character changes; the cell keeps the attribute it had.
                cell.character = static_cast<uint8_t>(c);
                markScreenChanged();
            }
            stepRight(cursor);
        }
        // Checked after each character, so a line feed on row 24 of 25 gives row 25, scrolls once
        // and returns to row 24.
        if (cursor.row >= a.rows) {
            scrollTextUp();
            cursor.row = static_cast<uint8_t>(a.rows - 1);
        }
    }
}

// Writes at the cursor of the displayed page, whereas teletypeText keeps to page 0.
void consoleGraphicsText(const char* text, size_t length) {
    int page = adapter().displayedPage;
    CursorPosition& cursor = cursorOf(page);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (applyControl(cursor, c)) continue;
        drawGraphicsChar(page, cursor.row, cursor.column, static_cast<uint8_t>(c), consoleColour);
        stepRight(cursor);
    }
}

void pageCursor(int page, int* row, int* column) {
    const CursorPosition& cursor = cursorOf(page);
    *row = cursor.row;
    *column = cursor.column;
}

TextCell textCell(int row, int column) {
    const AdapterState& a = adapter();
    // Positions off the screen give an empty cell, so callers may probe past the edges.
    if (row < 0 || row >= a.rows || column < 0 || column >= a.columns) return {};
    return a.text[static_cast<size_t>(row) * textColumns + column];
}

}  // namespace host

void setCursor(uint8_t row, uint8_t column, uint8_t page) {
    host::ensureDisplay();
    host::cursorOf(page) = {row, column};
    // Text mode shows its cursor.
    if (page == 0 && !host::inGraphicsMode()) host::markScreenChanged();
}

void getCursor(uint8_t page, uint8_t* row, uint8_t* column) {
    host::ensureDisplay();
    const host::CursorPosition& cursor = host::cursorOf(page);
    *row = cursor.row;
    *column = cursor.column;
}

namespace {

// Text-mode cells of `character` and `colour`, a character a cell (the
// character the cell's low byte): eight cells a vector.
void fillCells(host::TextCell* cells, const char* text, int count, uint8_t colour) {
    static_assert(sizeof(host::TextCell) == 2 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    using Bytes = uint8_t __attribute__((vector_size(8)));
    using Cells = uint16_t __attribute__((vector_size(16)));
    const Cells attribute = Cells{} + static_cast<uint16_t>(colour << 8);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Bytes characters;
        std::memcpy(&characters, text + i, sizeof characters);
        const Cells eight = __builtin_convertvector(characters, Cells) | attribute;
        std::memcpy(cells + i, &eight, sizeof eight);
    }
    for (; i < count; ++i) cells[i] = {static_cast<uint8_t>(text[i]), colour};
}

}  // namespace

// In text mode the characters go straight into the cells, the part of each
// row at a time; in mode 10h a cell each. The cursor is followed here and set
// once after the last.
void writeTextAttr(const char* text, uint8_t colour, uint8_t page) {
    host::ensureDisplay();
    host::AdapterState& a = host::adapter();
    host::CursorPosition& cursor = host::cursorOf(page);
    const int count = static_cast<int>(std::strlen(text));
    if (count == 0) return;
    const bool graphics = host::inGraphicsMode();
    const int rows = a.rows, columns = a.columns;
    int row = cursor.row, column = cursor.column;
    if (!graphics) {
        for (int done = 0; done < count;) {
            // The cells left on this row (a cursor beyond the last column
            // writes one character off the screen, then the next row).
            const int part = std::max(1, std::min(count - done, columns - column));
            if (page == 0 && row < rows && column < columns)
                fillCells(a.text.data() + row * host::textColumns + column, text + done, part,
                          colour);
            done += part;
            column += part;
            if (column >= columns) {
                column = 0;
                row = static_cast<uint8_t>(row + 1);
            }
        }
    } else {
        for (int k = 0; k < count; ++k) {
            if (page < host::graphicsPages)
                host::drawGraphicsChar(page, row, column, static_cast<uint8_t>(text[k]), colour);
            if (column < columns - 1) {
                ++column;
            } else {
                column = 0;
                row = static_cast<uint8_t>(row + 1);
            }
        }
    }
    cursor = {static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
    host::markScreenChanged();
    host::adapterTick(static_cast<unsigned>(count));
}

void writeCharAttr(uint8_t character, uint8_t colour, uint8_t page) {
    host::ensureDisplay();
    const host::CursorPosition& cursor = host::cursorOf(page);
    if (host::inGraphicsMode()) {
        // Text modes keep cells for page 0 alone, while graphics pages are checked against their
        // count before indexing.
        if (page < host::graphicsPages)
            host::drawGraphicsChar(page, cursor.row, cursor.column, character, colour);
    } else if (page == 0) {
        host::putTextCell(cursor.row, cursor.column, character, colour);
    }
    host::adapterTick();
}
