// The keyboard and the interrupt key as INT 21h calls; the critical-error
// handler of the run.
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/mouse.h"
#include "platform/dos/runtime.h"

namespace {

// The interrupt key's handler: returns at once, so the interrupted service
// goes on.
extern "C" void ignoreBreak();
// The critical-error handler (INT 24h) for the editor's run: the DOS call
// fails (AL = 3), so that the command gives its own error ("ERROR: Creating
// output file." and the rest) instead of "Abort, Retry, Fail?" over the
// graphics screen, and the old file stays.
extern "C" void failCriticalError();
asm(R"(
    .text
    .globl ignoreBreak
ignoreBreak:
    iret
    .globl failCriticalError
failCriticalError:
    movb $3, %al
    iret
)");

// DOS's Ctrl-Break checking as the program found it (0xFF: not changed).
uint8_t breakCheckingAtStart = 0xFF;

}  // namespace

// A key script carries its mouse changes among its keys; otherwise the
// mouse driver is asked.
bool waitForKeyOrMouse(MouseEvent* mouse) {
    if (dos::scripted()) return dos::nextScriptedMouse(mouse);
    return dos::waitForDriverMouse(mouse);
}

// The last key given was the 0 before an extended key's scan code.
bool scanCodeNext = false;

// DOS's console on an EGA or VGA reads the extended keyboard (Ctrl+Up and
// Ctrl+Down come through). An arrow read with a Shift held (the BIOS's
// keyboard flags) is given as its scan code with bit 7 set.
uint8_t readKey() {
    if (dos::scripted()) return dos::nextScriptedKey();
    dos::Registers r;
    r.ax = dos::function(dos::dosReadKey);
    dos::int21(r);
    uint8_t key = static_cast<uint8_t>(r.ax);
    const bool arrow = key == scanUp || key == scanDown || key == scanLeft || key == scanRight;
    if (scanCodeNext && arrow &&
        (dos::peekFar(dos::biosDataSegment, dos::biosKeyboardFlags) & dos::biosShiftFlags))
        key |= shiftedScan;
    scanCodeNext = !scanCodeNext && key == keyExtended;
    return key;
}

bool keyWaiting() {
    if (dos::scripted()) return dos::scriptedKeyWaiting();
    dos::Registers r;
    r.ax = dos::function(dos::dosKeyWaiting);
    dos::int21(r);
    return static_cast<uint8_t>(r.ax) == 0xFF;
}

void ignoreInterruptKey() {
    dos::Registers r;
    r.ax = dos::function(dos::dosSetVector, dos::breakVector);  // := ignoreBreak
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&ignoreBreak));
    dos::int21(r);
    r = dos::Registers{};
    r.ax = dos::function(dos::dosSetVector, dos::criticalErrorVector);  // := failCriticalError
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&failCriticalError));
    dos::int21(r);
    r = dos::Registers{};
    r.ax = dos::function(dos::dosBreakChecking, 0);  // as it is, in DL
    dos::int21(r);
    breakCheckingAtStart = static_cast<uint8_t>(r.dx);
    r = dos::Registers{};
    r.ax = dos::function(dos::dosBreakChecking, 1);  // off
    r.dx = 0;
    dos::int21(r);
}

namespace dos {

// DOS itself puts the INT 23h and 24h vectors back from the program's PSP
// when it ends; Ctrl-Break checking is the program's to give back.
void restoreBreakChecking() {
    if (breakCheckingAtStart == 0xFF) return;
    Registers r;
    r.ax = function(dosBreakChecking, 1);
    r.dx = breakCheckingAtStart;
    int21(r);
}

}  // namespace dos
