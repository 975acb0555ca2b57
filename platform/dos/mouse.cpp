// The wait for a key or a mouse change on DOS. The driver is looked for at
// the first wait and reset then; its pointer is shown only while the program
// waits, so that no drawing of the program ever meets it (the driver puts
// back what was under it when it is hidden).
#include "platform/dos/mouse.h"

#include "platform/dos/hardware.h"
#include "platform/dos/mouse_calls.h"
#include "platform/dos/mouse_testing.h"

namespace dos {

namespace {

// Mode 10h's screen, the one the programs take the mouse on.
constexpr int16_t screenRight = 639;
constexpr int16_t screenBottom = 349;

enum class Driver : uint8_t { unknown, absent, present };
Driver driver = Driver::unknown;
bool wheelOn = false;
// INT 2Fh AX=1680h is called until it is found unanswered.
bool timeSlicesTaken = true;
// The mouse as last read, and the wheel's turns (the driver's count,
// positive towards the user) not yet handed out; the button of a click
// caught late whose release is still to be reported.
MouseEvent last = {};  // its wheel stays 0
uint8_t pendingRelease = 0;
int16_t wheelTurns = 0;

bool driverPresent() {
    if (driver == Driver::unknown) {
        // Keys read from a file or another device do not come through the
        // BIOS's queue, which the wait watches: the mouse is left alone then.
        driver = dosmouse::keysFromConsole() && dosmouse::vectorSet() && dosmouse::reset() != 0
                     ? Driver::present
                     : Driver::absent;
        if (driver == Driver::present) wheelOn = dosmouse::enableWheel();
    }
    return driver == Driver::present;
}

void giveProcessorBack() {
    dosmouse::idle();
    if (timeSlicesTaken) timeSlicesTaken = dosmouse::releaseTimeSlice();
}

// The event of the mouse as last read (one copy of this keeps the DOS
// program smaller).
// A Shift held (the BIOS's keyboard flags) comes with the change.
__attribute__((noinline)) void fill(MouseEvent* mouse, int8_t wheel) {
    *mouse = last;
    mouse->wheel = wheel;
    if (dosmouse::shiftHeld()) mouse->buttons |= mouseShift;
}

// One turn of those counted: +1 away from the user, -1 towards.
bool takeWheelTurn(MouseEvent* mouse) {
    if (wheelTurns == 0) return false;
    const int8_t turn = wheelTurns > 0 ? -1 : 1;
    wheelTurns = static_cast<int16_t>(wheelTurns + turn);
    fill(mouse, turn);
    return true;
}

// Presses from the driver's count, which sees every one: also those too
// short for two polls to catch the button down (a quick click, whose press
// and release a driver may take in at once) and those made while the
// program was drawing. The counts are read before the state, so that a
// press that lands between the two calls shows in the state as held, never
// as a click already over; each button's last press not yet reported is
// kept here.
dosmouse::Presses unseen[2] = {};

void countPresses() {
    for (uint8_t button = 0; button < 2; ++button) {
        const dosmouse::Presses press = dosmouse::presses(button);
        if (press.count != 0) unseen[button] = press;
    }
}

// A press counted while the button was last seen up is one not reported
// yet: reported where it was made, and where the button is up again by
// `buttons` (the state read after the count), its release at the next wait.
// (One counted while the button is reported down is that press itself, or a
// release and press too quick to tell: the button stays down.)
bool takePress(uint8_t buttons, MouseEvent* mouse) {
    for (uint8_t button = 0; button < 2; ++button) {
        const uint8_t bit = static_cast<uint8_t>(1 << button);
        if (unseen[button].count == 0) continue;
        unseen[button].count = 0;
        if (last.buttons & bit) continue;
        last.buttons = static_cast<uint8_t>(last.buttons | bit);
        last.x = unseen[button].x;
        last.y = unseen[button].y;
        if (!(buttons & bit)) pendingRelease = bit;
        fill(mouse, 0);
        return true;
    }
    return false;
}

bool takePendingRelease(MouseEvent* mouse) {
    if (!pendingRelease) return false;
    last.buttons = static_cast<uint8_t>(last.buttons & ~pendingRelease);
    pendingRelease = 0;
    fill(mouse, 0);
    return true;
}

}  // namespace

void forgetMouseDriver() {
    driver = Driver::unknown;
    wheelOn = false;
    timeSlicesTaken = true;
    last = MouseEvent{};
    pendingRelease = 0;
    unseen[0].count = unseen[1].count = 0;
    wheelTurns = 0;
}

bool waitForDriverMouse(MouseEvent* mouse) {
    if (!driverPresent()) return false;
    if (takeWheelTurn(mouse) || takePendingRelease(mouse)) return true;
    // A mode set may have given the driver its own range for the mode; the
    // pointer goes on the page shown (the editor's is page 1).
    dosmouse::setRange(screenRight, screenBottom);
    dosmouse::setPage(dosmouse::displayedPage());
    dosmouse::show();
    bool changed = false;
    while (!dosmouse::keyWaiting()) {
        countPresses();
        const dosmouse::DriverState now = dosmouse::state();
        const uint8_t buttons = static_cast<uint8_t>(now.buttons & mouseButtonMask);
        if (wheelOn) wheelTurns = static_cast<int16_t>(wheelTurns + now.wheel);
        if (takePress(buttons, mouse)) {
            changed = true;
            break;
        }
        // Releases, and moves while a button is held.
        const bool report =
            buttons != last.buttons || (buttons != 0 && (now.x != last.x || now.y != last.y));
        last.buttons = buttons;
        last.x = now.x;
        last.y = now.y;
        if (report) {
            fill(mouse, 0);
            changed = true;
            break;
        }
        if (takeWheelTurn(mouse)) {
            changed = true;
            break;
        }
        giveProcessorBack();
    }
    dosmouse::hide();
    return changed;
}

}  // namespace dos
