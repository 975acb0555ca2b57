// MOUSECHK.COM: the DOS mouse service against a real driver (DOSBox's), for
// the DOS tests. "MOUSECHK K hhhh ..." puts keys (scan code and character,
// hexadecimal) into the BIOS's key queue for the next program. "MOUSECHK"
// alone checks, in mode 10h on page 1 as the editor shows it: the driver's
// answer to the reset, that the pointer is drawn on the page shown and
// taken away whole when hidden, that the wait with a key waiting leaves the
// screen as it was and the key queued, and that the wait calls INT 33h only
// for the reset where no driver answers and not at all where the vector is
// unset; the INT 33h functions the wait called, in order, are logged on
// their way to the driver. "MOUSECHK N" leaves INT 33h unset for the
// programs after it. It prints what it found in text mode.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/mouse.h"
#include "platform/dos/mouse_calls.h"
#include "platform/dos/mouse_testing.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

extern "C" {
// An INT 33h handler that answers nothing and counts its calls.
extern char deadMouse[];
extern uint16_t deadMouseCalls;
// An INT 33h hook that logs AX (up to 16 calls) and goes on to the driver.
extern char loggingMouse[];
extern uint16_t mouseLog[16];
extern uint16_t mouseLogBytes;
extern uint32_t driverVector;
}

asm(R"(
    .text
    .globl deadMouseCalls
deadMouseCalls:
    .word 0
    .globl deadMouse
deadMouse:
    incw %cs:deadMouseCalls
    iret
    .globl mouseLog
mouseLog:
    .fill 16, 2, 0
    .globl mouseLogBytes
mouseLogBytes:
    .word 0
    .globl driverVector
driverVector:
    .long 0
    .globl loggingMouse
loggingMouse:
    pushw %bx
    movw %cs:mouseLogBytes, %bx
    cmpw $32, %bx
    jae 1f
    movw %ax, %cs:mouseLog(%bx)
    addw $2, %cs:mouseLogBytes
1:  popw %bx
    ljmpw *%cs:driverVector
)");

namespace {

constexpr uint16_t vectorAt = dos::mouseVector * 4;

void pushKey(uint16_t key) {
    uint16_t ax = 0x0500;  // INT 16h AH=05h: CH the scan code, CL the character
    asm volatile("int $0x16" : "+a"(ax) : "c"(key) : "memory", "cc");
}

void takeKey() {
    uint16_t ax = 0x0000;
    asm volatile("int $0x16" : "+a"(ax) : : "memory", "cc");
}

void placePointer(int16_t x, int16_t y) {
    uint16_t ax = 0x0004;
    asm volatile("pushl %%ebp\n\tint $0x33\n\tpopl %%ebp"
                 : "+a"(ax)
                 : "c"(x), "d"(y)
                 : "memory", "cc", "ebx", "esi", "edi");
}

// The bytes of a mode 10h page that are not black in any plane.
int litBytes(uint8_t page) {
    int lit = 0;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        dos::outIndexed(dos::graphicsPort, dos::gcReadMapSelect, plane);
        for (uint16_t i = 0; i < dos::planeBytes; ++i)
            if (dos::peekFar(dos::graphicsSegment,
                             static_cast<uint16_t>(page * dos::pageBytes + i)))
                ++lit;
    }
    dos::outIndexed(dos::graphicsPort, dos::gcReadMapSelect, 0);
    return lit;
}

void setVector(uint16_t segment, uint16_t offset) {
    asm volatile("cli");
    dos::pokeFarWord(0, vectorAt, offset);
    dos::pokeFarWord(0, vectorAt + 2, segment);
    asm volatile("sti");
}

// The wait from the start (the driver looked for) with INT 33h pointing at
// `offset`:`segment`, a key queued so that it ends even where it took the
// vector for a driver.
bool waitWithVector(uint16_t segment, uint16_t offset) {
    const uint16_t oldOffset = dos::peekFarWord(0, vectorAt);
    const uint16_t oldSegment = dos::peekFarWord(0, vectorAt + 2);
    setVector(segment, offset);
    pushKey(0x1C0D);
    dos::forgetMouseDriver();
    MouseEvent e;
    const bool got = dos::waitForDriverMouse(&e);
    takeKey();
    setVector(oldSegment, oldOffset);
    return got;
}

}  // namespace

int programMain(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "K") == 0) {
        for (int i = 2; i < argc; ++i) {
            uint16_t key = 0;
            for (const char* c = argv[i]; *c; ++c)
                key = static_cast<uint16_t>(key * 16 +
                                            (*c <= '9' ? *c - '0' : (*c | 0x20) - 'a' + 10));
            pushKey(key);
        }
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "N") == 0) {
        setVector(0, 0);
        return 0;
    }
    char out[400];
    int n = 0;
    n += snprintf(out + n, sizeof out - n, "buttons %u\n", dosmouse::reset());
    setVideoMode(0x10);
    setDisplayPage(1);
    dosmouse::setRange(639, 349);
    dosmouse::setPage(1);
    placePointer(100, 50);
    dosmouse::show();
    const int shown0 = litBytes(0), shown1 = litBytes(1);
    dosmouse::hide();
    n += snprintf(out + n, sizeof out - n, "shown %d %d hidden %d %d\n", shown0, shown1,
                  litBytes(0), litBytes(1));
    const dosmouse::DriverState at = dosmouse::state();
    n += snprintf(out + n, sizeof out - n, "state %u %d %d\n", at.buttons, at.x, at.y);
    driverVector = static_cast<uint32_t>(dos::peekFarWord(0, vectorAt + 2)) << 16 |
                   dos::peekFarWord(0, vectorAt);
    waitWithVector(dos::programSegment(), dos::offsetOf(loggingMouse));
    n += snprintf(out + n, sizeof out - n, "calls");
    for (uint16_t i = 0; i < mouseLogBytes / 2; ++i)
        n += snprintf(out + n, sizeof out - n, " %X", mouseLog[i]);
    n += snprintf(out + n, sizeof out - n, "\n");
    pushKey(0x1C0D);
    MouseEvent e;
    const bool got = dos::waitForDriverMouse(&e);
    n += snprintf(out + n, sizeof out - n, "wait %d lit %d key %d\n", got,
                  litBytes(0) + litBytes(1), dosmouse::keyWaiting());
    takeKey();
    const bool noVector = waitWithVector(0, 0);
    const bool noDriver = waitWithVector(dos::programSegment(), dos::offsetOf(deadMouse));
    n += snprintf(out + n, sizeof out - n, "no vector %d no driver %d calls %u\n", noVector,
                  noDriver, deadMouseCalls);
    setVideoMode(3);
    consoleWrite("%s", out);
    return 0;
}
