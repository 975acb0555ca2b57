// The screen's colours and display pages, and the drawing primitives the views use.
#pragma once

#include <stdint.h>

// Palette indexes the editor draws with.
enum Colour : uint8_t {
    colourBlack = 0,
    colourBlue = 1,
    colourGreen = 2,
    colourCyan = 3,
    colourRed = 4,
    colourLightGrey = 7,
    colourLightBlue = 9,
    colourLightRed = 12,
    colourWhite = 15,
};

// Display pages of mode 10h: the title is drawn on 0, the working screen on 1.
enum DisplayPage : uint8_t {
    titlePage = 0,
    workPage = 1,
};

// Character codes drawn by the editor.
constexpr uint8_t fullBlockChar = 0xDB;

void writeText(const char* text, uint8_t colour, uint8_t page);
void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void drawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// The frames of the working screen's five areas.
void drawWorkingFrames();
void outlineEditCell(int16_t column, int16_t row);
