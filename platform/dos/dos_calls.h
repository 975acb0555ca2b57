// Real-mode interrupt calls and far memory for the DOS layer. The programs
// are .COM files: CS = DS = ES = SS, every pointer an offset in that one
// segment. FS reaches memory outside it (the ROM, the display memory, the
// PSP's environment).
#pragma once

#include <stdint.h>

namespace dos {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    bool carry = false;
};

// The drawing leaves the graphics controller's set/reset, its enable and
// the bit mask as it last used them, so that row after row needs no setting
// up; every interrupt call puts them back to what the BIOS expects first,
// and after it they are taken to be whatever the BIOS or DOS left (drawing a
// pixel or a character, the BIOS sets them for itself).
extern bool graphicsControllerChanged;
// The character map select the program last set (0 after a mode set): an
// EGA's sequencer cannot be read back, so the screen dump takes it from here.
extern uint8_t characterMapsSet;
void restoreGraphicsController();

// What the drawing knows of the graphics controller: its registers as last
// set (`unknownRegister` after an interrupt call), and the colour pair they
// are set up for (`noColour`: none).
constexpr uint16_t unknownRegister = 0x100;
constexpr uint8_t noColour = 0xFF;  // an XOR colour, never set up
struct GraphicsController {
    uint16_t setReset = unknownRegister, enable = unknownRegister, bitMask = unknownRegister;
    uint8_t set = noColour, clear = noColour;
    uint8_t invert = 0;     // FFh: the data is written complemented
    bool oneWrite = false;  // false: some planes need the data, others its complement
};
extern GraphicsController graphicsController;
inline void forgetGraphicsController() {
    graphicsController = GraphicsController{};
}
inline void settleVideo() {
    if (graphicsControllerChanged) restoreGraphicsController();
}

// Pixels and characters are drawn straight into display memory in mode
// 10h; set, every one goes through INT 10h (AH=0Ch, AH=09h) as the BIOS
// draws it, which the panel benchmark times the row path against.
extern bool videoThroughBios;
// The BIOS's own pixel (AH=0Ch, page 1) and character (AH=09h, CX=1) calls.
void biosPlotPixel(int16_t x, int16_t y, uint8_t colour);
void biosWriteCharAttr(uint8_t character, uint8_t colour, uint8_t page);

// INT 21h with the registers in and out; carry set means failure.
inline void int21(Registers& r) {
    settleVideo();
    uint8_t carry;
    asm volatile("int $0x21\n\tsetc %[carry]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                   "+D"(r.di), [carry] "=qm"(carry)
                 :
                 : "memory", "cc");
    r.carry = carry != 0;
    forgetGraphicsController();
}

// INT 10h; BP is saved around it, since some video BIOSes do not keep it.
inline void int10WithoutSettling(Registers& r) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
                 :
                 : "memory", "cc");
}

inline void int10(Registers& r) {
    settleVideo();
    int10WithoutSettling(r);
    forgetGraphicsController();
}

// The cursor services (AH=02h, 03h) keep to the BIOS data area and the CRT
// controller: they neither need the graphics controller as the BIOS set it
// nor change it.
inline void int10Cursor(Registers& r) {
    int10WithoutSettling(r);
}

// The offset of an object of the program's segment, for DX, BP and the like.
inline uint16_t offsetOf(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

inline uint16_t programSegment() {
    uint16_t segment;
    asm volatile("mov %%cs, %0" : "=r"(segment));
    return segment;
}

inline void pokeFar(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("mov %w0, %%fs\n\tmovb %b1, %%fs:(%k2)"
                 :
                 : "r"(segment), "q"(value), "r"(static_cast<uint32_t>(offset))
                 : "memory");
}

inline void pokeFarWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("mov %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
                 :
                 : "r"(segment), "r"(value), "r"(static_cast<uint32_t>(offset))
                 : "memory");
}

inline uint8_t peekFar(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

inline uint16_t peekFarWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("mov %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

inline void outByte(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

// OUT DX, AX: an index register at `port` and its data register at port + 1
// in one go (AL the index, AH the value).
inline void outIndexed(uint16_t port, uint8_t index, uint8_t value) {
    const uint16_t word = static_cast<uint16_t>(value << 8 | index);
    asm volatile("outw %w0, %w1" : : "a"(word), "Nd"(port));
}

inline uint8_t inByte(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

// The segment of the program's PSP (the program's own segment for a .COM).
constexpr uint16_t pspEnvironment = 0x2C;
constexpr uint16_t pspCommandTail = 0x80;

}  // namespace dos
