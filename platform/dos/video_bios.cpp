// The video BIOS operations as INT 10h calls.
#include "platform/bios.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"

namespace {

// AX=1130h, BH=selector: ES:BP of the table.
void romTableAddress(uint8_t selector, uint16_t* segment, uint16_t* offset) {
    dos::settleVideo();
    uint16_t ax = dos::function(dos::videoCharacterGenerator, dos::fontInfoFunction);
    uint16_t bx = static_cast<uint16_t>(selector) << 8;
    uint16_t cx, dx;
    asm volatile(
        "pushl %%ebp\n\t"
        "push %%es\n\t"
        "int $0x10\n\t"
        "mov %%es, %%si\n\t"
        "mov %%bp, %%di\n\t"
        "pop %%es\n\t"
        "popl %%ebp"
        : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx), "=S"(*segment), "=D"(*offset)
        :
        : "memory", "cc");
    dos::forgetGraphicsController();
}

}  // namespace

namespace dos {

void biosPlotPixel(int16_t x, int16_t y, uint8_t colour) {
    Registers r;
    r.ax = function(videoWritePixel, colour);
    r.bx = 0x0100;
    r.cx = static_cast<uint16_t>(x);
    r.dx = static_cast<uint16_t>(y);
    int10(r);
}

void biosWriteCharAttr(uint8_t character, uint8_t colour, uint8_t page) {
    Registers r;
    r.ax = function(videoWriteCharAttr, character);
    r.bx = static_cast<uint16_t>(page << 8 | colour);
    r.cx = 1;
    int10(r);
}

uint8_t characterMapsSet = 0;

}  // namespace dos

void setVideoMode(uint8_t mode) {
    dos::Registers r;
    r.ax = dos::function(dos::videoSetMode, mode);
    dos::int10(r);
    dos::characterMapsSet = 0;
}

void setDisplayPage(uint8_t page) {
    dos::Registers r;
    r.ax = dos::function(dos::videoSetPage, page);
    dos::int10(r);
}

namespace {

// In mode 10h a page's cursor is its word in the BIOS data area (row in the
// high byte), which AH=02h and 03h keep and the character writer reads;
// there it is read and written straight, several hundred times a redraw
// cheaper. (The BIOS also sets the CRT controller's text cursor for the
// displayed page, which a graphics mode does not show.)
bool cursorInMemory(uint8_t page) {
    return !dos::videoThroughBios && page < dos::biosCursorPages &&
           dos::peekFar(dos::biosDataSegment, dos::biosVideoMode) == dos::graphicsMode10h;
}

uint16_t cursorWord(uint8_t page) {
    return static_cast<uint16_t>(dos::biosCursors + 2 * page);
}

}  // namespace

void setNineDotCharacters(bool nine) {
    const DisplayCombination display = queryDisplayCombination();
    if (display.al != displayCombinationSupported) return;  // an EGA
    dos::settleVideo();
    // The sequencer held in reset while the clock changes, as a mode set does.
    dos::outIndexed(dos::sequencerPort, dos::seqReset, 0x01);
    dos::outByte(dos::sequencerPort, dos::seqClockingMode);
    const uint8_t clocking = dos::inByte(dos::sequencerPort + 1);
    dos::outByte(dos::sequencerPort + 1, nine ? (clocking & ~0x01) : (clocking | 0x01));
    const uint8_t misc = dos::inByte(dos::miscOutputRead);
    dos::outByte(dos::miscOutputWrite, static_cast<uint8_t>((misc & ~dos::miscClockBits) |
                                                            (nine ? dos::miscClock28MHz : 0)));
    dos::outIndexed(dos::sequencerPort, dos::seqReset, 0x03);
    dos::inByte(dos::inputStatusPort);
    dos::outByte(dos::attributePort, dos::attributeDisplayOn | dos::attrHorizontalPanning);
    dos::outByte(dos::attributePort, nine ? 8 : 0);
}

void setBlinking(bool blink) {
    if (queryDisplayCombination().al == displayCombinationSupported) {
        dos::Registers r;
        r.ax = dos::function(dos::videoPalette, dos::videoToggleBlinking);
        r.bx = blink ? 1 : 0;
        dos::int10(r);
    } else {
        // An EGA's BIOS has no AX=1003h: its attribute controller's mode
        // control register, which cannot be read back, gets the colour text
        // modes' value with the blink bit or without it.
        dos::inByte(dos::inputStatusPort);
        dos::outByte(dos::attributePort, dos::attributeDisplayOn | dos::attrModeControl);
        dos::outByte(dos::attributePort, blink ? dos::attrModeBlink : 0);
    }
    // The BIOS data area's copy of the mode select register keeps the
    // setting too (bit 5), where an EGA's BIOS may leave it as it was.
    const uint8_t select = dos::peekFar(dos::biosDataSegment, dos::biosModeSelect);
    dos::pokeFar(dos::biosDataSegment, dos::biosModeSelect,
                 blink ? (select | dos::modeSelectBlink) : (select & ~dos::modeSelectBlink));
}

void setCursor(uint8_t row, uint8_t column, uint8_t page) {
    if (cursorInMemory(page)) {
        dos::pokeFarWord(dos::biosDataSegment, cursorWord(page),
                         static_cast<uint16_t>(row << 8 | column));
        return;
    }
    dos::Registers r;
    r.ax = dos::function(dos::videoSetCursor);
    r.bx = static_cast<uint16_t>(page << 8);
    r.dx = static_cast<uint16_t>(row << 8 | column);
    dos::int10Cursor(r);
}

void getCursor(uint8_t page, uint8_t* row, uint8_t* column) {
    if (cursorInMemory(page)) {
        const uint16_t cursor = dos::peekFarWord(dos::biosDataSegment, cursorWord(page));
        *row = static_cast<uint8_t>(cursor >> 8);
        *column = static_cast<uint8_t>(cursor);
        return;
    }
    dos::Registers r;
    r.ax = dos::function(dos::videoGetCursor);
    r.bx = static_cast<uint16_t>(page << 8);
    dos::int10Cursor(r);
    *row = static_cast<uint8_t>(r.dx >> 8);
    *column = static_cast<uint8_t>(r.dx);
}

RomFont readRomFont(uint8_t selector) {
    RomFont font = {};
    romTableAddress(selector, &font.segment, &font.offset);
    // An EGA's ROM holds characters 0 to 127 of the 8x8 set there; 128 to
    // 255 are where selector 4 (the INT 1Fh table) points.
    if (selector == romFont8x8Selector)
        romTableAddress(dos::romFont8x8HighSelector, &font.upperSegment, &font.upperOffset);
    return font;
}

void readRomFontRows(const RomFont& font, uint16_t first, uint8_t* to, uint16_t count) {
    constexpr uint16_t upperStart = 128 * 8;
    const bool split = (font.upperSegment | font.upperOffset) != 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t at = static_cast<uint16_t>(first + i);
        to[i] = split && at >= upperStart
                    ? dos::peekFar(font.upperSegment,
                                   static_cast<uint16_t>(font.upperOffset + at - upperStart))
                    : dos::peekFar(font.segment, static_cast<uint16_t>(font.offset + at));
    }
}

DisplayCombination queryDisplayCombination() {
    dos::Registers r;
    r.ax = dos::function(dos::videoDisplayCombination);
    dos::int10(r);
    return {static_cast<uint8_t>(r.ax), static_cast<uint8_t>(r.bx),
            static_cast<uint8_t>(r.bx >> 8)};
}

EgaInfo queryEgaInfo() {
    dos::Registers r;
    r.ax = dos::function(dos::videoAlternateSelect);
    r.bx = egaInfoRequest;
    dos::int10(r);
    return {static_cast<uint8_t>(r.bx >> 8), static_cast<uint8_t>(r.bx)};
}

void loadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                  uint8_t height) {
    dos::settleVideo();
    uint16_t ax = dos::function(dos::videoCharacterGenerator, dos::loadUserFontFunction);
    uint16_t bx = static_cast<uint16_t>(height << 8 | block);
    uint16_t cx = count, dx = first;
    uint16_t bp = dos::offsetOf(table);
    // ES is the program's segment already; BP carries the table's offset.
    asm volatile(
        "pushl %%ebp\n\t"
        "mov %w[table], %%bp\n\t"
        "int $0x10\n\t"
        "popl %%ebp"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
        : [table] "S"(bp)
        : "memory", "cc", "edi");
    dos::forgetGraphicsController();
}

void setCharacterMaps(uint8_t maps) {
    dos::Registers r;
    r.ax = dos::function(dos::videoCharacterGenerator, dos::selectCharacterMapsFunction);
    r.bx = maps;
    dos::int10(r);
    dos::characterMapsSet = maps;
}

void setTextColours(const uint8_t* rgb) {
    // The DAC registers a mode set's palette gives colour numbers 0 to 15.
    static constexpr uint8_t dacOf[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    const bool vga = queryDisplayCombination().al == displayCombinationSupported;
    for (int i = 0; i < 16; ++i) {
        const uint8_t red = rgb[3 * i], green = rgb[3 * i + 1], blue = rgb[3 * i + 2];
        dos::Registers r;
        if (vga) {
            r.ax = dos::function(dos::videoPalette, dos::videoSetDacRegister);
            r.bx = dacOf[i];
            r.dx = static_cast<uint16_t>(red << 8);
            r.cx = static_cast<uint16_t>(green << 8 | blue);
        } else {
            // rgbRGB: the high bit of each primary in bits 2-0, the low in 5-3.
            auto bits = [](uint8_t value, int high, int low) {
                const int two = value >> 4;
                return (two & 2 ? 1 << high : 0) | (two & 1 ? 1 << low : 0);
            };
            r.ax = dos::function(dos::videoPalette, dos::videoSetPaletteRegister);
            r.bx = static_cast<uint16_t>(
                (bits(red, 2, 5) | bits(green, 1, 4) | bits(blue, 0, 3)) << 8 | i);
        }
        dos::int10(r);
    }
}
