// The mouse driver's services (INT 33h) and the calls that the wait for a
// key or a mouse change stands on. The DOS build makes the interrupt calls;
// the unit tests of the wait put a fake driver in their place.
#pragma once

#include <stdint.h>

namespace dosmouse {

// What AX=0003h reports: the buttons held (bit 0 left, 1 right, 2 middle),
// the pointer on the screen, and the wheel's turns since the last call
// (positive towards the user; 0 where the wheel API is off).
struct DriverState {
    uint16_t buttons;
    int16_t x, y;
    int8_t wheel;
};

// INT 21h AX=4400h: standard input is the console's keyboard (not a file
// or another device), so that keys come through the BIOS's queue.
bool keysFromConsole();
// INT 21h AH=35h: whether INT 33h points anywhere (before DOS 3 an unused
// vector may be 0000:0000, and a call through it would never come back).
bool vectorSet();
// AX=0000h: resets the driver (pointer hidden, in the middle); the number of
// buttons, 0 when no driver answers.
uint16_t reset();
void show();  // AX=0001h
void hide();  // AX=0002h
DriverState state();
// AX=0005h: how often `button` (0 left, 1 right) was pressed since the last
// call, and where the last press was; the count starts again at 0.
struct Presses {
    uint16_t count;
    int16_t x, y;
};
Presses presses(uint8_t button);
// AX=0007h and 0008h: the pointer stays within 0..right, 0..bottom.
void setRange(int16_t right, int16_t bottom);
// AX=001Dh: the display page the pointer is drawn on.
void setPage(uint8_t page);
// The page shown (the BIOS data area's).
uint8_t displayedPage();
// A Shift key is held (the BIOS data area's keyboard flags).
bool shiftHeld();
// AX=0011h: turns the wheel API on; true where the driver has it and a wheel.
bool enableWheel();
// INT 16h AH=11h: a key waits in the BIOS's queue (the extended keyboard's test) (DOS's own test,
// AH=0Bh, would take a Ctrl-C away as the interrupt key).
bool keyWaiting();
// INT 28h.
void idle();
// INT 2Fh AX=1680h: true where a multitasker took the time slice.
bool releaseTimeSlice();

}  // namespace dosmouse
