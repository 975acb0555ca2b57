// Changes to one glyph's rows that draw nothing: `rows` points at the glyph's
// top row, `height` rows of it are in use (1 to 16), bit 7 the leftmost pixel.
#pragma once

#include <stdint.h>

using GlyphTransform = void (*)(uint8_t* rows, int16_t height);

// Every pixel of the rows in use the other way.
void invertRows(uint8_t* rows, int16_t height);
// One row up (the top row goes, the bottom row comes in blank) or down.
void moveRowsUp(uint8_t* rows, int16_t height);
void moveRowsDown(uint8_t* rows, int16_t height);
void clearRows(uint8_t* rows, int16_t height);
// Top to bottom; left to right.
void flipRowsVertical(uint8_t* rows, int16_t height);
void flipRowsHorizontal(uint8_t* rows, int16_t height);
// Slides with wrap: one row up (the top row comes in at the bottom) or down,
// one pixel left (the leftmost column comes in on the right) or right.
void slideRowsUp(uint8_t* rows, int16_t height);
void slideRowsDown(uint8_t* rows, int16_t height);
void slideRowsLeft(uint8_t* rows, int16_t height);
void slideRowsRight(uint8_t* rows, int16_t height);
// Bold: each row ORed with itself moved right by one pixel.
void boldRows(uint8_t* rows, int16_t height);
// A blank row at `row` (the rows below move down, the last row in use is
// lost); the row at `row` taken out (the rows below move up, a blank row
// comes in at the last row in use).
void insertRowAt(uint8_t* rows, int16_t height, int16_t row);
void deleteRowAt(uint8_t* rows, int16_t height, int16_t row);
// The row byte with its bits in reverse order (bit k becomes bit 7 - k).
uint8_t reverseBits(uint8_t value);
