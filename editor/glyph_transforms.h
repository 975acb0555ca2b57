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
// The row byte with its bits in reverse order (bit k becomes bit 7 - k).
uint8_t reverseBits(uint8_t value);
