// HOOK10.COM: another resident program that hooks INT 10h (after the
// resident loader, in the tests) and passes every call on.
#include <stdint.h>

#include "platform/dos/dos_calls.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

extern "C" {
extern char hookOldVector[];
extern char hookHandler[];
}

asm(R"(
    .text
    .globl hookOldVector
hookOldVector:
    .long 0
    .globl hookHandler
hookHandler:
    ljmpw *%cs:hookOldVector
)");

int programMain(int, char**) {
    asm volatile("cli");
    const uint16_t offset = dos::peekFarWord(0, 0x40);
    const uint16_t segment = dos::peekFarWord(0, 0x42);
    hookOldVector[0] = static_cast<char>(offset);
    hookOldVector[1] = static_cast<char>(offset >> 8);
    hookOldVector[2] = static_cast<char>(segment);
    hookOldVector[3] = static_cast<char>(segment >> 8);
    dos::pokeFarWord(0, 0x40, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(hookHandler)));
    dos::pokeFarWord(0, 0x42, dos::programSegment());
    asm volatile("sti");
    dos::Registers r;
    r.ax = 0x3100;
    r.dx = 0x1000;  // the whole segment
    dos::int21(r);
    return 0;
}
