// The displayed screen as the window and the screen dump show it.
#include <algorithm>
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"

namespace host {

// Turns the adapter's state into an image of colour numbers, leaving that state as it is. In mode
// 10h the displayed page is copied whole. In text mode each cell's attribute picks a font block
// and two colours, and the glyph rows become pixels: 80-column screens are written eight pixels at
// a time, 40-column ones dot by dot.
const uint32_t egaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// The text cursor: the cell's ink on its lines, across every dot.
void drawTextCursor(const AdapterState& a, IndexedImage& image) {
    // This also keeps the writes below inside the image, as it requires the cursor's whole cell to
    // lie on the screen's scan lines.
    if (!textCursorShown()) return;
    const CursorPosition at = a.cursors[0];
    const uint8_t ink =
        a.text[static_cast<size_t>(at.row) * textColumns + at.column].attribute & 0x0F;
    // Taken from the finished image, so it includes the ninth dot and the doubling: 720 / 40 gives
    // 18.
    const int cellWidth = image.width / a.columns;
    const int last = std::min<int>(a.cursorEnd, a.charHeight - 1);
    for (int line = a.cursorStart; line <= last; ++line)
        std::memset(image.pixels.data() +
                        static_cast<size_t>(at.row * a.charHeight + line) * image.width +
                        at.column * cellWidth,
                    ink, static_cast<size_t>(cellWidth));
}

}  // namespace

IndexedImage renderDisplayedScreen(bool cursorLit) {
    const AdapterState& a = adapter();
    IndexedImage image;
    image.colours = a.colours;
    if (a.mode == videoModeEga640x350) {
        image.width = graphicsWidth;
        image.height = graphicsHeight;
        image.pixels = a.pages[a.displayedPage];
        return image;
    }
    // Text: the adapter's scan lines (400, or 350 on an EGA) of cells 9 or 8
    // dots wide, doubled in a 40-column mode; below the last whole row black.
    const int height = a.charHeight;
    const int dots = a.nineDot ? 9 : 8;
    const int scale = a.columns < textColumns ? 2 : 1;
    image.width = a.columns * dots * scale;
    image.height = textScanLines(a.kind);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    // With blinking on, attribute F1h gives background 7 rather than 15; the character itself is
    // drawn steadily.
    const uint8_t backgroundMask = a.blinking ? 0x07 : 0x0F;
    // Only whole rows are drawn: 16-line characters on 350 scan lines give 21 rows, as a 22nd
    // would end at 352.
    for (int row = 0; row < a.rows && (row + 1) * height <= image.height; ++row) {
        // Rows are stored textColumns cells apart even when only 40 columns are shown.
        const TextCell* cells = a.text.data() + static_cast<size_t>(row) * textColumns;
        uint8_t* out = image.pixels.data() + static_cast<size_t>(row) * height * image.width;
        if (scale == 1) {
            // Eight pixels of a cell a word, and a VGA's ninth after them.
            uint64_t foreground[textColumns], background[textColumns];
            const uint8_t* glyphs[textColumns];
            bool lineGraphics[textColumns];
            // Colours and glyph addresses hold for the whole row, so they are worked out once, not
            // again on each scan line.
            for (int column = 0; column < a.columns; ++column) {
                foreground[column] = everyByte(cells[column].attribute & 0x0F);
                background[column] = everyByte((cells[column].attribute >> 4) & backgroundMask);
                glyphs[column] = textFontFor(a, cells[column].attribute) +
                                 cells[column].character * maxCharHeight;
                // The line-drawing characters C0h to DFh repeat their eighth
                // column in the ninth, so that their lines join.
                lineGraphics[column] = (cells[column].character & 0xE0) == 0xC0;
            }
            for (int line = 0; line < height; ++line) {
                for (int column = 0; column < a.columns; ++column, out += dots) {
                    const uint8_t bits = glyphs[column][line];
                    const uint64_t mask = rowMasks.mask[bits];
                    // Glyph bits 81h give a mask with only its lowest and highest bytes set, so
                    // the first and last of the eight pixels take the foreground.
                    const uint64_t pixels =
                        (foreground[column] & mask) | (background[column] & ~mask);
                    std::memcpy(out, &pixels, sizeof pixels);
                    if (dots == 9)
                        out[8] = static_cast<uint8_t>((lineGraphics[column] && (bits & 1)
                                                           ? foreground[column]
                                                           : background[column]) &
                                                      0x0F);
                }
            }
            continue;
        }
        // Only the width is doubled: each dot is written twice along the line, but no scan line is
        // repeated.
        for (int line = 0; line < height; ++line) {
            for (int column = 0; column < a.columns; ++column) {
                const TextCell cell = cells[column];
                const uint8_t ink = cell.attribute & 0x0F;
                const uint8_t paper = (cell.attribute >> 4) & backgroundMask;
                const uint8_t bits =
                    textFontFor(a, cell.attribute)[cell.character * maxCharHeight + line];
                for (int i = 0; i < 8; ++i) {
                    const uint8_t colour = (bits & (0x80 >> i)) ? ink : paper;
                    for (int k = 0; k < scale; ++k) *out++ = colour;
                }
                if (dots == 9) {
                    const bool lineGraphics = cell.character >= 0xC0 && cell.character <= 0xDF;
                    const uint8_t colour = lineGraphics && (bits & 0x01) ? ink : paper;
                    for (int k = 0; k < scale; ++k) *out++ = colour;
                }
            }
        }
    }
    // Drawn last, since the cells would otherwise cover it; mode 10h has returned before this and
    // shows no cursor.
    if (cursorLit) drawTextCursor(a, image);
    return image;
}

}  // namespace host
