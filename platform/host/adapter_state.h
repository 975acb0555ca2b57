// The emulated adapter's memory and registers, shared by the files that serve
// the BIOS and DOS operations. Internal to the host platform.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/host/adapter.h"

namespace host {

constexpr int cursorPages = 8;        // the BIOS keeps eight cursor positions
constexpr int maxCharHeight = 32;     // scan lines a character cell can have
constexpr int maxTextRows = 400;      // a one-line font on a 400-line screen
constexpr int graphicsTextRows = 25;  // 350 / 14
constexpr uint8_t blankCharacter = 0x20;
constexpr uint8_t defaultAttribute = 0x07;  // light grey on black
constexpr uint8_t consoleColour = 7;        // DOS console output in mode 10h
constexpr uint8_t xorColourBit = 0x80;      // AL bit 7: combine by XOR

struct CursorPosition {
    uint8_t row = 0;
    uint8_t column = 0;
};

struct AdapterState {
    AdapterKind kind = AdapterKind::vga;
    uint8_t mode = 0x03;
    uint8_t displayedPage = 0;
    CursorPosition cursors[cursorPages];
    std::vector<uint8_t> pages[graphicsPages];   // mode 10h: colour number a pixel
    std::vector<TextCell> text;                  // mode 3: maxTextRows x textColumns
    uint8_t textFont[256 * maxCharHeight] = {};  // character generator block 0
    int charHeight = 16;
    int rows = 25;
    std::deque<uint8_t> keys;
    // Another BIOS's answer to AX=1A00h (AL=1Ah, BL this code), or -1.
    int displayCodeAnswer = -1;
    int egaInfoQueries = 0;
    long pauseSecondsRequested = 0;
};

AdapterState& adapter();

// Scan lines of the text screen: 400 on a VGA, 350 on an EGA.
int textScanLines(AdapterKind kind);
bool inGraphicsMode();

// Draws a character into a mode 10h cell with the 8x14 ROM set.
void drawGraphicsChar(int page, int row, int column, uint8_t character, uint8_t colour);
// Text mode teletype output at page 0's cursor: CR, LF, backspace, wrap, scroll.
void teletypeText(const char* text, size_t length);
// DOS console output in mode 10h at the displayed page's cursor.
void consoleGraphicsText(const char* text, size_t length);

}  // namespace host
