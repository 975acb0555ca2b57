// Places on the working screen that several parts of the editor write to.
#pragma once

#include <stdint.h>

// The help area: text rows 20 and 22 from column 2 carry the legends, banners,
// prompts, messages and questions.
constexpr uint8_t helpFirstRow = 20;
constexpr uint8_t helpSecondRow = 22;
constexpr uint8_t helpColumn = 2;
// Blanks over the help area's 76 cells, columns 2 to 77.
constexpr char helpBlankLine[] =
    "                                                                            ";
static_assert(sizeof helpBlankLine - 1 == 76, "the help area is 76 cells wide");

// The edit grid: glyph pixel (i, j) is the text cell at row j + 2, column i + 2.
constexpr uint8_t gridTopRow = 2;
constexpr uint8_t gridLeftColumn = 2;
constexpr int16_t glyphColumns = 8;
