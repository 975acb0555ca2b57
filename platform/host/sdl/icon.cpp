/*
 * Draws one ROM character as a square picture, each glyph bit becoming a block of equal pixels,
 * centred on black and outlined in grey where blocks are large enough.
 */
#include "platform/host/sdl/icon.h"

#include "platform/host/adapter/rom_fonts.h"

namespace host {

namespace {

constexpr uint32_t black = 0xFF000000;
constexpr uint32_t lightGrey = 0xFFAAAAAA;
constexpr uint32_t darkGrey = 0xFF555555;
constexpr int glyphRows = 16;
constexpr int glyphColumns = 8;
constexpr uint8_t iconCharacter = 'G';

}  // namespace

std::vector<uint32_t> programIcon(int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, black);
    // Whole pixels per glyph row, rounded down: size 40 gives cell 2, left 12 and top 4. Below 16
    // the cell is 0 and the picture stays black.
    const int cell = size / glyphRows;
    if (cell < 1) return pixels;
    const int left = (size - glyphColumns * cell) / 2;
    const int top = (size - glyphRows * cell) / 2;
    const uint8_t* glyph = romFont8x16 + iconCharacter * glyphRows;
    // Grid lines between the cells once a cell is large enough to keep a
    // lit middle.
    const bool lines = cell >= 4;
    for (int row = 0; row < glyphRows; ++row)
        for (int column = 0; column < glyphColumns; ++column) {
            // Bit 7 is the leftmost column.
            const bool lit = (glyph[row] & (0x80 >> column)) != 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    // Each cell draws just its left and top edge, so neighbours share a line one
                    // pixel wide.
                    const bool edge = lines && (x == 0 || y == 0);
                    uint32_t& pixel = pixels[static_cast<size_t>(top + row * cell + y) * size +
                                             left + column * cell + x];
                    pixel = edge ? darkGrey : (lit ? lightGrey : black);
                }
        }
    return pixels;
}

}  // namespace host
