// The resident loader: an INT 10h handler that keeps a font and loads it
// again (AX=1110h) after every text mode set (AH=00h) and after the BIOS's
// own font loads that put a ROM font back (AX=1101h, 1102h, 1104h, 1111h,
// 1112h, 1114h); graphics modes are left alone. The handler and the font lie
// at the start of the program, just after its first instructions, so that
// only they stay in memory: the PSP, the handler and the rows of the font.
// AX=11C7h with BX='GL' asks whether it is there: it answers BX='ly' and ES
// its segment, wherever it stands in the chain of INT 10h handlers.
#include <stdint.h>
#include <string.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"

extern "C" {
extern char residentOldVector[];
extern char residentHeight[];
extern char residentCapacity[];
extern char residentHandler[];
extern char residentRows[];
}

asm(R"(
    .section .text.resident,"awx",@progbits
    .ascii "GLYMTSR1"
    .globl residentOldVector
residentOldVector:
    .long 0
    .globl residentCapacity
residentCapacity:
    .word 0
    .globl residentHeight
residentHeight:
    .byte 0, 0
    .globl residentHandler
residentHandler:
    pushfw
    cmpw $0x11C7, %ax
    jne 1f
    cmpw $0x474C, %bx
    jne 1f
    popfw
    movw $0x796C, %bx
    pushw %cs
    popw %es
    iretw
1:
    cmpb $0x00, %ah
    je 3f
    cmpb $0x11, %ah
    jne 2f
    cmpb $0x01, %al
    je 4f
    cmpb $0x02, %al
    je 4f
    cmpb $0x04, %al
    je 4f
    cmpb $0x11, %al
    je 4f
    cmpb $0x12, %al
    je 4f
    cmpb $0x14, %al
    je 4f
2:
    popfw
    ljmpw *%cs:residentOldVector
3:
    # A mode set: the BIOS's, then the font again in a text mode.
    popfw
    pushfw
    lcallw *%cs:residentOldVector
    pushw %ax
    pushw %ds
    pushw $0x40
    popw %ds
    movb 0x49, %al
    popw %ds
    cmpb $0x03, %al
    jbe 5f
    cmpb $0x07, %al
    je 5f
    popw %ax
    iretw
4:
    # A ROM font put back: the BIOS's call, then the font again.
    popfw
    pushfw
    lcallw *%cs:residentOldVector
    pushw %ax
5:
    pushw %bx
    pushw %cx
    pushw %dx
    pushw %bp
    pushw %es
    movw $0x1110, %ax
    movb %cs:residentHeight, %bh
    xorb %bl, %bl
    movw $256, %cx
    xorw %dx, %dx
    pushw %cs
    popw %es
    movw $residentRows, %bp
    pushfw
    lcallw *%cs:residentOldVector
    popw %es
    popw %bp
    popw %dx
    popw %cx
    popw %bx
    popw %ax
    iretw
    .globl residentRows
residentRows:
    .fill 8192, 1, 0
    .text
)");

namespace {

constexpr uint16_t ivtSegment = 0;
constexpr uint16_t int10Vector = 0x10 * 4;
constexpr uint16_t checkFunction = 0x11C7;
constexpr uint16_t checkAsk = 0x474C;     // 'GL'
constexpr uint16_t checkAnswer = 0x796C;  // 'ly'

uint16_t offsetOf(const char* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// The resident copy's segment, or 0 when none answers.
uint16_t residentSegment() {
    uint16_t ax = checkFunction, bx = checkAsk, es = 0;
    asm volatile("push %%es\n\tint $0x10\n\tmov %%es, %w2\n\tpop %%es"
                 : "+a"(ax), "+b"(bx), "=r"(es)
                 :
                 : "cx", "dx", "memory", "cc");
    dos::forgetGraphicsController();
    return bx == checkAnswer ? es : 0;
}

}  // namespace

uint16_t residentParagraphs(uint8_t height) {
    return static_cast<uint16_t>((offsetOf(residentRows) + 256u * height + 15) / 16);
}

ResidentStay stayResident(const uint8_t* rows, uint8_t height, const char* staying) {
    const uint16_t bytes = static_cast<uint16_t>(256u * height);
    const uint16_t there = residentSegment();
    if (there != 0) {
        // Already resident: its glyphs are replaced, where they fit.
        if (bytes > dos::peekFarWord(there, offsetOf(residentCapacity))) return residentTooSmall;
        for (uint16_t i = 0; i < bytes; ++i)
            dos::pokeFar(there, static_cast<uint16_t>(offsetOf(residentRows) + i), rows[i]);
        dos::pokeFar(there, offsetOf(residentHeight), height);
        return residentReplaced;
    }
    memcpy(residentRows, rows, bytes);
    residentHeight[0] = static_cast<char>(height);
    memcpy(residentCapacity, &bytes, 2);
    // The handler goes in front of the one there (interrupts off while the
    // vector changes), the environment goes back to DOS, and the program
    // ends keeping its PSP, the handler and the rows.
    asm volatile("cli");
    const uint16_t offset = dos::peekFarWord(ivtSegment, int10Vector);
    const uint16_t segment = dos::peekFarWord(ivtSegment, int10Vector + 2);
    memcpy(residentOldVector, &offset, 2);
    memcpy(residentOldVector + 2, &segment, 2);
    dos::pokeFarWord(ivtSegment, int10Vector, offsetOf(residentHandler));
    dos::pokeFarWord(ivtSegment, int10Vector + 2, dos::programSegment());
    asm volatile("sti");
    const uint16_t environment = dos::peekFarWord(dos::programSegment(), dos::pspEnvironment);
    if (environment != 0) {
        uint16_t ax = dos::function(dos::dosFreeMemory);
        asm volatile("push %%es\n\tmov %w1, %%es\n\tint $0x21\n\tpop %%es"
                     : "+a"(ax)
                     : "r"(environment)
                     : "memory", "cc");
    }
    consoleWrite("%s", staying);
    dos::Registers r;
    r.ax = dos::function(dos::dosKeepResident, 0);
    r.dx = residentParagraphs(height);
    dos::int21(r);
    return residentReplaced;  // not reached
}

bool residentHasRoom(uint8_t height) {
    const uint16_t there = residentSegment();
    return there == 0 || 256u * height <= dos::peekFarWord(there, offsetOf(residentCapacity));
}

namespace {

// The ROM font that a mode set would load, in a text mode: what the resident
// copy's handler kept replacing until now.
void putRomFontBack() {
    const uint8_t mode = dos::peekFar(dos::biosDataSegment, dos::biosVideoMode);
    if (mode > 3 && mode != 7) return;
    const bool vga = queryDisplayCombination().al == displayCombinationSupported;
    dos::Registers r;
    r.ax = dos::function(dos::videoCharacterGenerator,
                         vga ? dos::romFont8x16Function : dos::romFont8x14Function);
    r.bx = 0;  // block 0
    dos::int10(r);
}

}  // namespace

ResidentRemoval removeResident() {
    const uint16_t there = residentSegment();
    if (there == 0) return residentNotThere;
    if (dos::peekFarWord(ivtSegment, int10Vector + 2) != there ||
        dos::peekFarWord(ivtSegment, int10Vector) != offsetOf(residentHandler))
        return residentHookedAfter;
    asm volatile("cli");
    dos::pokeFarWord(ivtSegment, int10Vector, dos::peekFarWord(there, offsetOf(residentOldVector)));
    dos::pokeFarWord(
        ivtSegment, int10Vector + 2,
        dos::peekFarWord(there, static_cast<uint16_t>(offsetOf(residentOldVector) + 2)));
    asm volatile("sti");
    uint16_t ax = dos::function(dos::dosFreeMemory);
    asm volatile("push %%es\n\tmov %w1, %%es\n\tint $0x21\n\tpop %%es"
                 : "+a"(ax)
                 : "r"(there)
                 : "memory", "cc");
    putRomFontBack();
    return residentRemoved;
}

bool residentAvailable() {
    return true;
}
