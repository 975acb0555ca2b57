// Text, lines, rectangle outlines and edit grid cells, all drawn through the
// video BIOS services.
#include "editor/editor.h"
#include "platform/bios.h"

namespace {

constexpr uint8_t lastColumn = 79;

int signOf(int value) {
    return (value > 0) - (value < 0);
}
int magnitude(int value) {
    return value < 0 ? -value : value;
}

}  // namespace

void writeText(const char* text, uint8_t colour, uint8_t page) {
    uint8_t row = 0;
    uint8_t column = 0;
    getCursor(page, &row, &column);
    for (const char* p = text; *p != '\0'; ++p) {
        writeCharAttr(static_cast<uint8_t>(*p), colour, page);
        getCursor(page, &row, &column);
        if (column < lastColumn)
            setCursor(row, static_cast<uint8_t>(column + 1), page);
        else
            setCursor(static_cast<uint8_t>(row + 1), 0, page);
    }
}

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    int sx = signOf(dx);
    int sy = signOf(dy);
    int longSide, shortSide, straightX, straightY;
    if (magnitude(dx) > magnitude(dy)) {
        longSide = magnitude(dx);
        shortSide = magnitude(dy);
        straightX = sx;
        straightY = 0;
    } else {
        longSide = magnitude(dy);
        shortSide = magnitude(dx);
        straightX = 0;
        straightY = sy;
    }
    int error = longSide / 2;
    int x = x1;
    int y = y1;
    for (int n = 0; n <= longSide; ++n) {
        plotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
        error += shortSide;
        if (error >= longSide) {
            error -= longSide;
            x += sx;
            y += sy;
        } else {
            x += straightX;
            y += straightY;
        }
    }
}

void drawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x1, y2, x2, y2, colour);
    drawLine(x2, y2, x2, y1, colour);
    drawLine(x2, y1, x1, y1, colour);
}

void outlineEditCell(int16_t column, int16_t row) {
    int16_t left = static_cast<int16_t>(8 * column + 16);
    int16_t top = static_cast<int16_t>(14 * row + 28);
    drawFrame(left, top, static_cast<int16_t>(left + 8), static_cast<int16_t>(top + 14),
              colourLightGrey);
}
