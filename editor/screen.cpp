// Text, lines, rectangle outlines and edit grid cells, drawn through the
// video BIOS services; level and upright lines each in one call.
#include "editor/screen.h"

#include <string.h>

#include "editor/key_table.h"
#include "editor/layout.h"
#include "editor/workspace.h"
#include "platform/bios.h"

namespace {

// Bit 7 of a pixel's colour combines it with the pixel by exclusive or.
constexpr uint8_t xorColour = 0x80;

int signOf(int value) {
    return (value > 0) - (value < 0);
}
int magnitude(int value) {
    return value < 0 ? -value : value;
}

}  // namespace

void writeText(const char* text, uint8_t colour, uint8_t page) {
    writeTextAttr(text, colour, page);
}

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // A level line in a plain colour in one call; the pixels are the same
    // whatever the order they are drawn in.
    if (y1 == y2 && colour < xorColour) {
        const int16_t x = x1 < x2 ? x1 : x2;
        plotPixelBlock(x, y1, static_cast<uint16_t>(magnitude(x2 - x1) + 1), 1, colour);
        return;
    }
    // An upright line: the same pixels whichever way it runs.
    if (x1 == x2) {
        const int16_t top = y1 < y2 ? y1 : y2;
        plotPixelBlock(x1, top, 1, static_cast<uint16_t>(magnitude(y2 - y1) + 1), colour);
        return;
    }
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

// Each corner belongs to two sides and is drawn twice. A plain colour is unchanged by that, but an
// exclusive-or colour would cancel itself at the corners.
void drawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x1, y2, x2, y2, colour);
    drawLine(x2, y2, x2, y1, colour);
    drawLine(x2, y1, x1, y1, colour);
}

namespace {

struct Frame {
    int16_t left, top, right, bottom;
};

// The working screen's areas, drawn in this order: edit grid, font panel,
// info box, tile preview box, help area.
constexpr Frame workingScreenFrames[] = {
    {0, 4, 97, 266},      {103, 4, 639, 169}, {103, 175, 584, 266},
    {588, 175, 639, 266}, {0, 272, 639, 336},
};

}  // namespace

void drawWorkingFrames() {
    for (const Frame& f : workingScreenFrames)
        drawFrame(f.left, f.top, f.right, f.bottom, colourLightGrey);
}

void outlineEditCell(int16_t column, int16_t row) {
    const int16_t left = static_cast<int16_t>(gridLeftX + cellWidth * column);
    const int16_t height = gridCellHeightFor(workspace.charHeight);
    const int16_t top = static_cast<int16_t>(gridTopY + height * row);
    drawFrame(left, top, static_cast<int16_t>(left + cellWidth), static_cast<int16_t>(top + height),
              colourLightGrey);
}

// Takes pixels and returns the index of the first entry whose text covers that cell, or -1. The
// stride is in bytes, so the LegendText may be the head of a larger record.
int legendEntryAt(const LegendText* first, size_t count, size_t stride, int16_t x, int16_t y) {
    const int16_t textRow = static_cast<int16_t>(y / cellHeight);
    const int16_t column = static_cast<int16_t>(x / cellWidth - helpColumn);
    // Division truncates toward zero, so a slightly negative coordinate would pass for cell 0
    // without the sign tests.
    if (y < 0 || x < 0 || (textRow != helpFirstRow && textRow != helpSecondRow)) return -1;
    const uint8_t row = textRow == helpFirstRow ? 0 : 1;
    const uint8_t* entry = reinterpret_cast<const uint8_t*>(first);
    for (size_t n = 0; n < count; ++n, entry += stride) {
        const LegendText* legend = reinterpret_cast<const LegendText*>(entry);
        if (legend->text != nullptr && legend->row == row && column >= legend->column &&
            column < legend->column + static_cast<int16_t>(strlen(legend->text)))
            return static_cast<int>(n);
    }
    return -1;
}

// The caller keeps `cells` below the size of the line buffer and each text within `cells`; a
// longer one would overwrite the closing zero. Where texts overlap, the later entry wins.
void writeLegendRow(const LegendText* first, size_t count, size_t stride, uint8_t row,
                    uint8_t cells, uint8_t colour) {
    char line[helpBlankLineBytes + 4];
    memset(line, ' ', cells);
    line[cells] = 0;
    const uint8_t* entry = reinterpret_cast<const uint8_t*>(first);
    for (size_t n = 0; n < count; ++n, entry += stride) {
        const LegendText* legend = reinterpret_cast<const LegendText*>(entry);
        if (legend->text != nullptr && legend->row == row)
            memcpy(line + legend->column, legend->text, strlen(legend->text));
    }
    setCursor(row == 0 ? helpFirstRow : helpSecondRow, helpColumn, workPage);
    writeText(line, colour, workPage);
}
