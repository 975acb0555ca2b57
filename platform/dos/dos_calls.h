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

// plotGlyphRow leaves the graphics controller's set/reset, its enable and
// the bit mask as it last used them, so that row after row needs no setting
// up; every interrupt call puts them back to what the BIOS expects first.
extern bool graphicsControllerChanged;
void restoreGraphicsController();
inline void settleVideo() {
    if (graphicsControllerChanged) restoreGraphicsController();
}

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
}

// INT 10h; BP is saved around it, since some video BIOSes do not keep it.
inline void int10(Registers& r) {
    settleVideo();
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
                 :
                 : "memory", "cc");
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

inline uint8_t peekFar(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

inline void pokeFar(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("mov %w0, %%fs\n\tmovb %b2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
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
