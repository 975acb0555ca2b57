// The DOS mouse wait over a fake driver: the INT 33h calls it makes, when it
// shows and hides the pointer, the changes it reports and the idle calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/mouse.h"
#include "tests/doslibc/support/fake_dos_mouse.h"

namespace {

using Tick = FakeMouse::Tick;

Tick at(uint16_t buttons, int16_t x, int16_t y, int8_t wheel = 0) {
    return {false, {buttons, x, y, wheel}};
}
const Tick key{true, {}};
Tick busyPress(int8_t button, int16_t x, int16_t y) {
    return {false, {0, x, y, 0}, button};
}
Tick pressMidPoll(int8_t button, int16_t x, int16_t y) {
    return {false, {0, x, y, 0}, button, true};
}

std::string describe(const MouseEvent& e) {
    return std::to_string(e.buttons) + "@" + std::to_string(e.x) + "," + std::to_string(e.y) +
           (e.wheel ? " wheel " + std::to_string(e.wheel) : "");
}

// Waits until the fake's ticks are used up, each key taken as readKey
// would: what every wait gave ("key" for a key).
std::vector<std::string> waitThrough(FakeMouse& fake) {
    std::vector<std::string> got;
    while (!fake.ticks.empty()) {
        makeBusyPresses();
        MouseEvent e{};
        if (dos::waitForDriverMouse(&e)) {
            got.push_back(describe(e));
        } else {
            got.push_back("key");
            takeFakeKey();
        }
        EXPECT_EQ(fake.shown, -1) << "the pointer is left shown after wait " << got.size();
    }
    return got;
}

TEST(DosMouse, WithoutADriverTheWaitLeavesTheKeysToReadKey) {
    // Keys from a file: the BIOS's queue would never fill, so the mouse is
    // not looked for. No vector: INT 33h is never called. A vector but no
    // driver answering the reset. Each is found out once, never asked again.
    const struct {
        const char* name;
        bool console, vector;
        std::vector<std::string> calls;
    } cases[] = {
        {"keys from a file", false, true, {"console?"}},
        {"no vector", true, false, {"console?", "vector"}},
        {"no driver", true, true, {"console?", "vector", "reset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMouse& fake = resetFakeMouse();
        fake.keysFromConsole = c.console;
        fake.vectorSet = c.vector;
        fake.buttons = 0;
        fake.ticks = {at(1, 10, 10), at(0, 10, 10)};
        MouseEvent e{};
        EXPECT_FALSE(dos::waitForDriverMouse(&e));
        EXPECT_FALSE(dos::waitForDriverMouse(&e));
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(fake.ticks.size(), 2u) << "the driver was polled";
    }
}

TEST(DosMouse, ShowsThePointerOnlyWhileWaitingAndIdlesMeanwhile) {
    FakeMouse& fake = resetFakeMouse();
    fake.ticks = {at(0, 320, 175), at(1, 100, 50)};
    MouseEvent e{};
    ASSERT_TRUE(dos::waitForDriverMouse(&e));
    EXPECT_EQ(describe(e), "1@100,50");
    // Looked for; the pointer's range and page; shown while the polls (each
    // button's presses, then the state) go on, giving the processor back in
    // between; hidden.
    const std::vector<std::string> first = {
        "console?", "vector", "reset",     "wheel",     "range 639 349", "page 1",
        "show",     "key?",   "presses 0", "presses 1", "state",         "idle",
        "slice",    "key?",   "presses 0", "presses 1", "state",         "hide"};
    EXPECT_EQ(fake.calls, first);
    // The next wait: no second reset, the range and page again (a mode set
    // between the waits may have changed them), and a key ends it with the
    // pointer hidden.
    fake.calls.clear();
    fake.ticks = {key};
    EXPECT_FALSE(dos::waitForDriverMouse(&e));
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"range 639 349", "page 1", "show", "key?", "hide"}));
    EXPECT_EQ(fake.shown, -1);
}

TEST(DosMouse, ReportsPressesDragsReleasesAndWheelTurns) {
    const struct {
        const char* name;
        bool wheelApi;
        std::deque<Tick> ticks;
        std::vector<std::string> reported;
    } cases[] = {
        {"moves without a button are not reported",
         false,
         {at(0, 10, 10), at(0, 20, 30), key},
         {"key"}},
        {"press, drag, release",
         false,
         {at(1, 10, 10), at(1, 10, 10), at(1, 18, 10), at(0, 18, 10), key},
         {"1@10,10", "1@18,10", "0@18,10", "key"}},
        {"the right button; the middle one alone is nothing",
         false,
         {at(2, 5, 6), at(0, 5, 6), at(4, 5, 6), at(4, 9, 9), at(0, 9, 9), key},
         {"2@5,6", "0@5,6", "key"}},
        {"a key waiting comes before the mouse",
         false,
         {key, at(1, 1, 1), at(0, 1, 1)},
         {"key", "1@1,1", "0@1,1"}},
        {"wheel turns one a wait, away from the user positive",
         true,
         {at(0, 40, 41, -2), at(0, 40, 41, 1), key},
         {"0@40,41 wheel 1", "0@40,41 wheel 1", "0@40,41 wheel -1", "key"}},
        {"a press and a turn in one poll: the press first",
         true,
         {at(1, 7, 7, 1), at(0, 7, 7), key},
         {"1@7,7", "1@7,7 wheel -1", "0@7,7", "key"}},
        // Presses no poll saw (made while the program drew, or pressed and
        // released between two polls): from the driver's count, each where
        // it was made, and the release after.
        {"clicks while the program drew",
         false,
         {key, busyPress(0, 30, 40), busyPress(1, 50, 60), at(0, 50, 60), at(0, 50, 60), key},
         {"key", "1@30,40", "0@30,40", "2@50,60", "0@50,60", "key"}},
        {"a press while the program drew, still held: a drag from it",
         false,
         {key, busyPress(0, 30, 40), at(1, 36, 40), at(1, 36, 40), at(0, 36, 40), key},
         {"key", "1@30,40", "1@36,40", "0@36,40", "key"}},
        // A press that lands between the poll's calls to the driver is held,
        // not a click already over: one press, the release when it comes.
        {"a press in the middle of a poll",
         false,
         {pressMidPoll(0, 8, 8), at(1, 8, 8), at(1, 8, 8), at(0, 8, 8), key},
         {"1@8,8", "0@8,8", "key"}},
        {"without the wheel API the high byte is not a wheel",
         false,
         {at(0, 40, 41, 1), key},
         {"key"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMouse& fake = resetFakeMouse();
        fake.wheelApi = c.wheelApi;
        fake.ticks = c.ticks;
        EXPECT_EQ(waitThrough(fake), c.reported);
    }
}

TEST(DosMouse, GivesUpTimeSlicesOnlyWhereTheyAreTaken) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "a multitasker" : "plain DOS");
        FakeMouse& fake = resetFakeMouse();
        fake.timeSlices = taken;
        fake.ticks = {at(0, 0, 0), at(0, 0, 0), at(0, 0, 0), key};
        waitThrough(fake);
        const auto count = [&](const char* call) {
            return std::count(fake.calls.begin(), fake.calls.end(), call);
        };
        EXPECT_EQ(count("idle"), 3);
        EXPECT_EQ(count("slice"), taken ? 3 : 1);
    }
}

}  // namespace
