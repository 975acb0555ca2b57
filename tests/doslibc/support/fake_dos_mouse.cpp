/*
 * Scripts the driver calls of the mouse wait from one shared object, whose queue of ticks stands
 * for time. A plain state tick is used up by a state poll, a key stays at the front until taken,
 * and a press tick changes the driver's state and press counter together. Tests reset the object
 * first, then fill the queue.
 */
#include "tests/doslibc/support/fake_dos_mouse.h"

#include "platform/dos/mouse_testing.h"

namespace {

FakeMouse fake;

}  // namespace

FakeMouse& resetFakeMouse() {
    fake = FakeMouse{};
    dos::forgetMouseDriver();
    return fake;
}

void takeFakeKey() {
    // Once the script is used up, keyWaiting still reports a key, with no tick to remove.
    if (!fake.ticks.empty() && fake.ticks.front().key) fake.ticks.pop_front();
}

namespace {

void press(const FakeMouse::Tick& tick) {
    // The button indexes the two counters, so it must be 0 or 1, for mid-poll ticks too.
    dosmouse::Presses& p = fake.pressed[tick.busyPress];
    p = {static_cast<uint16_t>(p.count + 1), tick.state.x, tick.state.y};
    fake.now = {static_cast<uint16_t>(fake.now.buttons | 1 << tick.busyPress), tick.state.x,
                tick.state.y, 0};
}

// After a call to the driver: a press due in the middle of a poll lands.
void landMidPollPress() {
    if (fake.ticks.empty() || !fake.ticks.front().midPoll) return;
    press(fake.ticks.front());
    fake.ticks.pop_front();
}

}  // namespace

void makeBusyPresses() {
    while (!fake.ticks.empty() && fake.ticks.front().busyPress >= 0 &&
           !fake.ticks.front().midPoll) {
        press(fake.ticks.front());
        fake.ticks.pop_front();
    }
}

namespace dosmouse {

bool keysFromConsole() {
    fake.calls.push_back("console?");
    return fake.keysFromConsole;
}

bool vectorSet() {
    fake.calls.push_back("vector");
    return fake.vectorSet;
}

uint16_t reset() {
    fake.calls.push_back("reset");
    fake.shown = -1;
    return fake.buttons;
}

void show() {
    fake.calls.push_back("show");
    ++fake.shown;
}

void hide() {
    fake.calls.push_back("hide");
    --fake.shown;
}

DriverState state() {
    fake.calls.push_back("state");
    const DriverState previous = fake.now;
    DriverState reported = fake.now;
    // A key or press tick at the front holds the script: the last state is reported again.
    if (!fake.ticks.empty() && !fake.ticks.front().key && fake.ticks.front().busyPress < 0) {
        fake.now = reported = fake.ticks.front().state;
        fake.ticks.pop_front();
        // Only newly pressed buttons count: going from 1 to 3, 3 & ~1 leaves 2, so button 1 gains
        // a press.
        for (int b = 0; b < 2; ++b)
            if ((reported.buttons & ~previous.buttons) & (1 << b))
                fake.pressed[b] = {static_cast<uint16_t>(fake.pressed[b].count + 1), reported.x,
                                   reported.y};
    }
    fake.now.wheel = 0;  // the driver counts turns since the last call
    // Lands after `reported` was taken, so this poll misses the press but the counter already has
    // it.
    landMidPollPress();
    return reported;
}

Presses presses(uint8_t button) {
    fake.calls.push_back("presses " + std::to_string(button));
    const Presses p = fake.pressed[button];
    // Reading clears the count before a mid-poll press lands, which keeps that press for the next
    // read.
    fake.pressed[button].count = 0;
    landMidPollPress();
    return p;
}

void setRange(int16_t right, int16_t bottom) {
    fake.calls.push_back("range " + std::to_string(right) + " " + std::to_string(bottom));
}

void setPage(uint8_t page) {
    fake.calls.push_back("page " + std::to_string(page));
}

uint8_t displayedPage() {
    return fake.page;
}

bool shiftHeld() {
    return false;
}

bool enableWheel() {
    fake.calls.push_back("wheel");
    return fake.wheelApi;
}

bool keyWaiting() {
    fake.calls.push_back("key?");
    return fake.ticks.empty() || fake.ticks.front().key;
}

void idle() {
    fake.calls.push_back("idle");
}

bool releaseTimeSlice() {
    fake.calls.push_back("slice");
    return fake.timeSlices;
}

}  // namespace dosmouse
