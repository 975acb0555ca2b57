// The glyph transforms of the glyph editor's keys and the whole-font shifts.
#include "editor/glyph_transforms.h"

// Rewrites one glyph's rows in place, one byte a row, within the first `height` bytes. The wrapped
// vertical slides and the row insert and delete are built on the two plain row moves, which need a
// height of at least 1.
void invertRows(uint8_t* rows, int16_t height) {
    for (int16_t n = 0; n < height; ++n) rows[n] = static_cast<uint8_t>(~rows[n]);
}

void moveRowsUp(uint8_t* rows, int16_t height) {
    for (int16_t n = 1; n < height; ++n) rows[n - 1] = rows[n];
    rows[height - 1] = 0;
}

void moveRowsDown(uint8_t* rows, int16_t height) {
    // Works from the bottom up, so each row is read before it is overwritten; from the top, row 0
    // would spread into every row.
    for (int16_t n = static_cast<int16_t>(height - 1); n >= 1; --n) rows[n] = rows[n - 1];
    rows[0] = 0;
}

void clearRows(uint8_t* rows, int16_t height) {
    for (int16_t n = 0; n < height; ++n) rows[n] = 0;
}

void flipRowsVertical(uint8_t* rows, int16_t height) {
    // With an odd height the middle row stays: 5 rows swap 0 with 4 and 1 with 3.
    for (int16_t n = 0; n < height / 2; ++n) {
        const uint8_t kept = rows[n];
        rows[n] = rows[height - 1 - n];
        rows[height - 1 - n] = kept;
    }
}

void flipRowsHorizontal(uint8_t* rows, int16_t height) {
    for (int16_t n = 0; n < height; ++n) rows[n] = reverseBits(rows[n]);
}

uint8_t reverseBits(uint8_t value) {
    uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit)) result |= static_cast<uint8_t>(0x80 >> bit);
    return result;
}

void slideRowsUp(uint8_t* rows, int16_t height) {
    const uint8_t top = rows[0];
    moveRowsUp(rows, height);
    rows[height - 1] = top;
}

void slideRowsDown(uint8_t* rows, int16_t height) {
    const uint8_t bottom = rows[height - 1];
    moveRowsDown(rows, height);
    rows[0] = bottom;
}

void slideRowsLeft(uint8_t* rows, int16_t height) {
    // The shift is done in int: 0x81 gives 0x103, and the cast leaves 0x03.
    for (int16_t n = 0; n < height; ++n)
        rows[n] = static_cast<uint8_t>(rows[n] << 1 | rows[n] >> 7);
}

void slideRowsRight(uint8_t* rows, int16_t height) {
    for (int16_t n = 0; n < height; ++n)
        rows[n] = static_cast<uint8_t>(rows[n] >> 1 | rows[n] << 7);
}

void boldRows(uint8_t* rows, int16_t height) {
    for (int16_t n = 0; n < height; ++n) rows[n] = static_cast<uint8_t>(rows[n] | rows[n] >> 1);
}

void insertRowAt(uint8_t* rows, int16_t height, int16_t row) {
    // `row` must be below `height`: at height 16, row 5 moves 11 rows and leaves rows 0 to 4
    // alone.
    moveRowsDown(rows + row, static_cast<int16_t>(height - row));
}

void deleteRowAt(uint8_t* rows, int16_t height, int16_t row) {
    moveRowsUp(rows + row, static_cast<int16_t>(height - row));
}
