// The mouse driver's services and the idle calls as interrupt calls.
#include "platform/dos/mouse_calls.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"

namespace {

struct MouseRegisters {
    uint16_t ax, bx, cx, dx;
};

// INT 33h with AX, BX and DX (CX 0). The driver draws and takes away its
// pointer with the graphics controller, so it gets the controller as the
// BIOS set it, like INT 10h. One call site keeps the program small.
__attribute__((noinline)) MouseRegisters int33(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    dos::settleVideo();
    MouseRegisters r = {ax, bx, 0, dx};
    asm volatile("pushl %%ebp\n\tint $0x33\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "memory", "cc", "esi", "edi");
    dos::forgetGraphicsController();
    return r;
}

}  // namespace

namespace dosmouse {

bool keysFromConsole() {
    dos::Registers r;
    r.ax = dos::function(dos::dosDeviceInfo);
    r.bx = dos::standardInput;
    dos::int21(r);
    return !r.carry && (r.dx & dos::deviceConsoleInput) == dos::deviceConsoleInput;
}

bool vectorSet() {
    uint16_t ax = dos::function(dos::dosGetVector, dos::mouseVector), bx, segment;
    asm volatile(
        "push %%es\n\t"
        "int $0x21\n\t"
        "mov %%es, %%dx\n\t"
        "pop %%es"
        : "+a"(ax), "=b"(bx), "=d"(segment)
        :
        : "memory", "cc");
    return (segment | bx) != 0;
}

uint16_t reset() {
    const MouseRegisters r = int33(dos::mouseReset);
    return r.ax == 0xFFFF ? r.bx : 0;
}

void show() {
    int33(dos::mouseShow);
}

void hide() {
    int33(dos::mouseHide);
}

DriverState state() {
    const MouseRegisters r = int33(dos::mouseState);
    return {static_cast<uint16_t>(r.bx & 0xFF), static_cast<int16_t>(r.cx),
            static_cast<int16_t>(r.dx), static_cast<int8_t>(r.bx >> 8)};
}

Presses presses(uint8_t button) {
    const MouseRegisters r = int33(dos::mousePresses, button);
    return {r.bx, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx)};
}

void setRange(int16_t right, int16_t bottom) {
    int33(dos::mouseColumns, 0, static_cast<uint16_t>(right));
    int33(dos::mouseRows, 0, static_cast<uint16_t>(bottom));
}

void setPage(uint8_t page) {
    int33(dos::mousePage, page);
}

uint8_t displayedPage() {
    return dos::peekFar(dos::biosDataSegment, dos::biosActivePage);
}

bool shiftHeld() {
    return dos::peekFar(dos::biosDataSegment, dos::biosKeyboardFlags) & dos::biosShiftFlags;
}

bool enableWheel() {
    const MouseRegisters r = int33(dos::mouseWheelApi);
    return r.ax == dos::mouseWheelSignature && (r.cx & dos::mouseWheelPresent);
}

bool keyWaiting() {
    uint16_t ax = dos::function(dos::keyboardStatus);
    uint8_t none;
    asm volatile("int $0x16\n\tsetz %[none]" : "+a"(ax), [none] "=qm"(none) : : "memory", "cc");
    return !none;
}

// Whatever runs on these interrupts (a print spooler, a multitasker) is
// trusted with no register but BP and the segments.
void idle() {
    asm volatile("pushl %%ebp\n\tint $0x28\n\tpopl %%ebp"
                 :
                 :
                 : "memory", "cc", "eax", "ebx", "ecx", "edx", "esi", "edi");
}

bool releaseTimeSlice() {
    uint16_t ax = dos::releaseTimeSlice;
    asm volatile("pushl %%ebp\n\tint $0x2F\n\tpopl %%ebp"
                 : "+a"(ax)
                 :
                 : "memory", "cc", "ebx", "ecx", "edx", "esi", "edi");
    return static_cast<uint8_t>(ax) == 0;
}

}  // namespace dosmouse
