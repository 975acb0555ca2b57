// The video BIOS operations as INT 10h calls.
#include "platform/bios.h"
#include "platform/dos/dos_calls.h"

namespace {

// The largest ROM table (8x16), copied into the program's segment.
constexpr uint16_t romTableBytes = 256 * 16;
uint8_t romTable[romTableBytes];

// AX=1130h, BH=selector: ES:BP of the table, copied from there.
void copyRomTable(uint8_t selector, uint8_t* to, uint16_t bytes) {
    dos::settleVideo();
    uint16_t segment, offset;
    uint16_t ax = 0x1130;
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
        : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx), "=S"(segment), "=D"(offset)
        :
        : "memory", "cc");
    for (uint16_t i = 0; i < bytes; ++i)
        to[i] = dos::peekFar(segment, static_cast<uint16_t>(offset + i));
}

// Mode 10h display memory: four planes at A000h, 80 bytes a line, page 1
// 8000h bytes in.
constexpr uint16_t displaySegment = 0xA000;
constexpr uint16_t drawingPageOffset = 0x8000;
constexpr uint16_t bytesPerLine = 80;
constexpr int16_t displayWidth = 640;
constexpr int16_t displayHeight = 350;
constexpr uint8_t xorColourBit = 0x80;

// The graphics controller's index port and the registers used here.
constexpr uint16_t graphicsPort = 0x3CE;
constexpr uint8_t gcSetReset = 0;
constexpr uint8_t gcEnableSetReset = 1;
constexpr uint8_t gcBitMask = 8;

// The registers as last set here; the BIOS's own state is 0, 0 and FFh.
struct ControllerState {
    uint8_t setReset, enable, bitMask;
};
constexpr ControllerState biosState = {0, 0, 0xFF};
ControllerState shown = biosState;

void setRegister(uint8_t index, uint8_t* held, uint8_t value) {
    if (*held == value) return;
    *held = value;
    dos::outIndexed(graphicsPort, index, value);
    dos::graphicsControllerChanged = true;
}

// Writes `data` to the pixels of the byte at `offset` that `mask` selects.
// The read first loads the latches, which give the other pixels back.
void writeMasked(uint16_t offset, uint8_t mask, uint8_t data) {
    if (mask == 0) return;
    setRegister(gcBitMask, &shown.bitMask, mask);
    static_cast<void>(dos::peekFar(displaySegment, offset));
    dos::pokeFar(displaySegment, offset, data);
}

}  // namespace

namespace dos {

bool graphicsControllerChanged = false;

void restoreGraphicsController() {
    graphicsControllerChanged = false;
    shown = biosState;
    outIndexed(graphicsPort, gcBitMask, biosState.bitMask);
    outIndexed(graphicsPort, gcEnableSetReset, biosState.enable);
    outIndexed(graphicsPort, gcSetReset, biosState.setReset);
}

}  // namespace dos

void setVideoMode(uint8_t mode) {
    dos::Registers r;
    r.ax = mode;
    dos::int10(r);
}

void setDisplayPage(uint8_t page) {
    dos::Registers r;
    r.ax = static_cast<uint16_t>(0x0500 | page);
    dos::int10(r);
}

void setCursor(uint8_t row, uint8_t column, uint8_t page) {
    dos::Registers r;
    r.ax = 0x0200;
    r.bx = static_cast<uint16_t>(page << 8);
    r.dx = static_cast<uint16_t>(row << 8 | column);
    dos::int10(r);
}

void getCursor(uint8_t page, uint8_t* row, uint8_t* column) {
    dos::Registers r;
    r.ax = 0x0300;
    r.bx = static_cast<uint16_t>(page << 8);
    dos::int10(r);
    *row = static_cast<uint8_t>(r.dx >> 8);
    *column = static_cast<uint8_t>(r.dx);
}

void writeCharAttr(uint8_t character, uint8_t colour, uint8_t page) {
    dos::Registers r;
    r.ax = static_cast<uint16_t>(0x0900 | character);
    r.bx = static_cast<uint16_t>(page << 8 | colour);
    r.cx = 1;
    dos::int10(r);
}

void plotPixel(int16_t x, int16_t y, uint8_t colour) {
    dos::Registers r;
    r.ax = static_cast<uint16_t>(0x0C00 | colour);
    r.bx = 0x0100;
    r.cx = static_cast<uint16_t>(x);
    r.dx = static_cast<uint16_t>(y);
    dos::int10(r);
}

void plotGlyphRow(int16_t x, int16_t y, uint8_t bits, uint8_t setColour, uint8_t clearColour) {
    // XOR colours and rows that leave the screen go pixel by pixel.
    if (static_cast<uint16_t>(y) >= displayHeight || x < 0 || x > displayWidth - 8 ||
        ((setColour | clearColour) & xorColourBit)) {
        for (int i = 0; i < 8; ++i)
            plotPixel(static_cast<int16_t>(x + i), y,
                      (bits & (0x80 >> i)) ? setColour : clearColour);
        return;
    }
    setColour &= 0x0F;
    clearColour &= 0x0F;
    // The row spans one byte of each plane, or two when x is not a multiple
    // of 8: a 16-bit window, the first byte high, leftmost pixel in bit 15.
    const uint16_t offset = static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine + (x >> 3));
    const unsigned shift = static_cast<unsigned>(x & 7);
    const uint16_t cover = static_cast<uint16_t>(0xFF00u >> shift);
    const uint16_t lit = static_cast<uint16_t>((static_cast<unsigned>(bits) << 8) >> shift);
    const uint8_t agree = static_cast<uint8_t>(~(setColour ^ clearColour) & 0x0F);
    const uint8_t litOnly = static_cast<uint8_t>(setColour & ~clearColour);
    const uint8_t unlitOnly = static_cast<uint8_t>(clearColour & ~setColour);
    if (litOnly == 0 || unlitOnly == 0) {
        // One write a byte: the planes where both colours agree take them
        // from set/reset, the others the row's bits (or their complement)
        // as data. The bit mask keeps the pixels beside the row.
        setRegister(gcSetReset, &shown.setReset, static_cast<uint8_t>(setColour & clearColour));
        setRegister(gcEnableSetReset, &shown.enable, agree);
        const uint16_t data = unlitOnly == 0 ? lit : static_cast<uint16_t>(~lit);
        writeMasked(offset, static_cast<uint8_t>(cover >> 8), static_cast<uint8_t>(data >> 8));
        writeMasked(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(cover),
                    static_cast<uint8_t>(data));
    } else {
        // Both colours everywhere from set/reset: the unlit pixels, then the lit ones.
        setRegister(gcEnableSetReset, &shown.enable, 0x0F);
        setRegister(gcSetReset, &shown.setReset, clearColour);
        const uint16_t unlit = static_cast<uint16_t>(cover & ~lit);
        writeMasked(offset, static_cast<uint8_t>(unlit >> 8), 0xFF);
        writeMasked(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(unlit), 0xFF);
        setRegister(gcSetReset, &shown.setReset, setColour);
        writeMasked(offset, static_cast<uint8_t>(lit >> 8), 0xFF);
        writeMasked(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(lit), 0xFF);
    }
}

const uint8_t* readRomFont(uint8_t selector) {
    switch (selector) {
        case romFont8x14Selector:
            copyRomTable(selector, romTable, 256 * 14);
            break;
        case romFont8x16Selector:
            copyRomTable(selector, romTable, 256 * 16);
            break;
        case romFont8x8Selector:
            // An EGA's ROM holds characters 0 to 127 there; 128 to 255 are
            // where selector 4 (the INT 1Fh table) points.
            copyRomTable(selector, romTable, 128 * 8);
            copyRomTable(4, romTable + 128 * 8, 128 * 8);
            break;
        default:
            copyRomTable(selector, romTable, 256 * 8);
            break;
    }
    return romTable;
}

DisplayCombination queryDisplayCombination() {
    dos::Registers r;
    r.ax = 0x1A00;
    dos::int10(r);
    return {static_cast<uint8_t>(r.ax), static_cast<uint8_t>(r.bx),
            static_cast<uint8_t>(r.bx >> 8)};
}

EgaInfo queryEgaInfo() {
    dos::Registers r;
    r.ax = 0x1200;
    r.bx = egaInfoRequest;
    dos::int10(r);
    return {static_cast<uint8_t>(r.bx >> 8), static_cast<uint8_t>(r.bx)};
}

void loadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                  uint8_t height) {
    dos::settleVideo();
    uint16_t ax = 0x1110;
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
}
