// A fake mouse driver and keyboard under the DOS mouse wait: the test says
// what the driver reports poll by poll and when a key arrives, and reads
// back every call the wait made.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dos/mouse_calls.h"

struct FakeMouse {
    bool keysFromConsole = true;  // standard input is the console
    bool vectorSet = true;        // INT 33h points somewhere
    uint16_t buttons = 2;         // what a reset answers; 0: no driver there
    bool wheelApi = false;        // AX=0011h answers with a wheel
    bool timeSlices = true;       // INT 2Fh AX=1680h is taken
    // Poll by poll: a driver state, or a key arriving (which waits until
    // the test takes it). Once they are used up, a key arrives.
    // A press while the program draws (`busyPress` a button, pressed at
    // `state`'s place between two waits; the ticks after say when it is
    // released) is made before the next wait by waitThrough; with `midPoll`
    // it lands instead in the middle of the wait's next poll, right after
    // its first call to the driver, as a mouse interrupt may.
    struct Tick {
        bool key = false;
        dosmouse::DriverState state{};
        int8_t busyPress = -1;
        bool midPoll = false;
    };
    std::deque<Tick> ticks;
    dosmouse::DriverState now{0, 320, 175, 0};  // the driver's state between ticks
    uint8_t page = 1;                           // the page shown
    int shown = -1;                             // the driver's show count (0: shown)
    dosmouse::Presses pressed[2] = {};          // the driver's count of presses, per button
    std::vector<std::string> calls;
};

// A fresh fake, and the wait's own state forgotten.
FakeMouse& resetFakeMouse();
// Takes the key that waits, as the program's readKey would.
void takeFakeKey();
// Makes the presses of the busyPress ticks at the front.
void makeBusyPresses();
