// The emulated adapter's memory and registers, shared by the files that serve
// the BIOS and DOS operations. Internal to the host platform.
#pragma once

#include <bit>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/bios.h"
#include "platform/host/adapter/adapter.h"

namespace host {

constexpr int cursorPages = 8;        // the BIOS keeps eight cursor positions
constexpr int maxCharHeight = 32;     // scan lines a character cell can have
constexpr int maxTextRows = 400;      // a one-line font on a 400-line screen
constexpr int graphicsTextRows = 25;  // 350 / 14
constexpr uint8_t blankCharacter = 0x20;
constexpr uint8_t defaultAttribute = 0x07;  // light grey on black
constexpr uint8_t consoleColour = 7;        // DOS console output in mode 10h
constexpr uint8_t xorColourBit = 0x80;      // AL bit 7: combine by XOR
constexpr int textFontBlocks = 8;           // a VGA's; an EGA has the first 4

struct CursorPosition {
    uint8_t row = 0;
    uint8_t column = 0;
};

struct AdapterState {
    AdapterState() {
        // The pages keep their memory from here on: a mode set only clears it.
        for (auto& page : pages) page.resize(static_cast<size_t>(graphicsWidth) * graphicsHeight);
    }
    AdapterKind kind = AdapterKind::vga;
    uint8_t mode = 0x03;
    uint8_t displayedPage = 0;
    CursorPosition cursors[cursorPages];
    std::vector<uint8_t> pages[graphicsPages];  // mode 10h: colour number a pixel
    std::vector<TextCell> text;                 // mode 3: maxTextRows x textColumns
    // The character generator's blocks (an EGA has 4), and the character map
    // select value (AX=1103h) that picks a block by the attribute's bit 3.
    uint8_t textFont[textFontBlocks][256 * maxCharHeight] = {};
    uint8_t characterMaps = 0;
    // The colour each colour number shows (the VGA's DAC, an EGA's palette
    // registers), the standard ones after a mode set.
    Colours colours = standardColours;
    int charHeight = 16;
    int rows = 25;
    // Text modes: 40 or 80 columns (modes 0 and 1, or 2, 3 and 7); 9-dot
    // characters (a VGA's text modes; the EGA's are 8 dots wide); the
    // attribute's bit 7 as blink (else as a bright background).
    int columns = 80;
    bool nineDot = true;
    bool blinking = true;
    // The CRT controller's text cursor: its first and last scan line in the
    // cell, as the mode set leaves them (a font load keeps them, so that a
    // cell of fewer lines may show none).
    uint8_t cursorStart = 13;
    uint8_t cursorEnd = 14;
    std::deque<uint8_t> keys;
    // Another BIOS's answer to AX=1A00h (AL=1Ah, BL this code), or -1.
    int displayCodeAnswer = -1;
    int egaInfoQueries = 0;
    long pauseSecondsRequested = 0;
};

// The one adapter. A plain object rather than a function's static, as every
// pixel reaches it: it is built before main and outlives the exit hooks.
extern AdapterState adapterState;
inline AdapterState& adapter() {
    return adapterState;
}

// The eight pixel bytes of a glyph row as one word: 0xFF where a bit is set,
// the leftmost bit in the lowest byte (the first in memory).
static_assert(std::endian::native == std::endian::little);
struct RowMasks {
    uint64_t mask[256];
    constexpr RowMasks() : mask() {
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < 8; ++i)
                if (bits & (0x80 >> i)) mask[bits] |= uint64_t{0xFF} << (8 * i);
    }
};
inline constexpr RowMasks rowMasks;

// A colour number in each of a word's eight bytes.
constexpr uint64_t everyByte(uint8_t value) {
    return uint64_t{value} * 0x0101010101010101ULL;
}

inline bool isEga(AdapterKind kind) {
    return kind == AdapterKind::ega || kind == AdapterKind::egaMono;
}
// Scan lines of the text screen: 400 on a VGA, 350 on an EGA.
inline int textScanLines(AdapterKind kind) {
    return isEga(kind) ? 350 : 400;
}
inline int textFontBlocksOf(AdapterKind kind) {
    return isEga(kind) ? textFontBlocks / 2 : textFontBlocks;
}
// The glyphs that a text cell of `attribute` takes its character from: the
// block the character map select gives for the attribute's bit 3 (bits 0, 1
// and 4 of the select for bit 3 clear, bits 2, 3 and 5 for bit 3 set; an
// EGA has no third bit).
inline const uint8_t* textFontFor(const AdapterState& a, uint8_t attribute) {
    const bool bright = (attribute & attributeIntensity) != 0;
    unsigned block = (a.characterMaps >> (bright ? 2 : 0)) & 3;
    if (!isEga(a.kind) && (a.characterMaps & (bright ? 0x20 : 0x10))) block |= 4;
    return a.textFont[block];
}
inline bool inGraphicsMode() {
    return adapter().mode == videoModeEga640x350;
}
// Whether text mode shows its cursor: on the screen, with lines in the cell.
inline bool textCursorShown() {
    const AdapterState& a = adapter();
    const CursorPosition& at = a.cursors[0];
    return a.mode != videoModeEga640x350 && at.row < a.rows && at.column < a.columns &&
           (at.row + 1) * a.charHeight <= textScanLines(a.kind) && a.cursorStart <= a.cursorEnd &&
           a.cursorStart < a.charHeight;
}

}  // namespace host
