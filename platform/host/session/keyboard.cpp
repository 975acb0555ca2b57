// The keyboard (INT 21h AH=07h, AH=0Bh) over the adapter's key queue.
#include <algorithm>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/session/session.h"

namespace host {

namespace {

constexpr int keyWaitingPollMs = 250;
constexpr int keysExhaustedStatus = 3;

void endBecauseKeysRanOut() {
    endProgram(keysExhaustedStatus);
}

// The local static is built on first use, so a handler can be set during another file's static
// initialisation.
std::function<void()>& keysExhaustedHandler() {
    static std::function<void()> handler = endBecauseKeysRanOut;
    return handler;
}

}  // namespace

void pushKey(uint8_t code) {
    adapter().keys.push_back(code);
}

void pushKeys(const std::vector<uint8_t>& codes) {
    adapter().keys.insert(adapter().keys.end(), codes.begin(), codes.end());
}

size_t keysQueued() {
    return adapter().keys.size();
}

// An empty handler restores the default, which ends the program.
void setKeysExhaustedHandler(std::function<void()> handler) {
    keysExhaustedHandler() = handler ? std::move(handler) : endBecauseKeysRanOut;
}

}  // namespace host

namespace {

bool mouseAtFront(const std::deque<uint8_t>& keys) {
    // The size test comes first: it guards the two indexes and leaves an incomplete event alone.
    return keys.size() >= mouseEventBytes && keys[0] == keyExtended && keys[1] == scanMouse;
}

// Waits until something is queued; false when nothing can come (the
// exhausted handler returned).
bool waitForQueue() {
    auto& keys = host::adapter().keys;
    if (!keys.empty()) {
        host::adapterTick();
        return true;
    }
    // With a window this blocks, redrawing after each pump, until something is queued. Without one
    // the handler is the last source: it may push keys, so the queue is looked at again after it
    // returns.
    if (host::frontend()) {
        host::presentScreen();
        while (keys.empty()) {
            host::pumpWindow(host::untilCursorBlinks(host::keyWaitingPollMs));
            host::presentScreen();
        }
        return true;
    }
    host::keysExhaustedHandler()();
    return !keys.empty();
}

void dropMouseEvents() {
    auto& keys = host::adapter().keys;
    while (mouseAtFront(keys)) keys.erase(keys.begin(), keys.begin() + mouseEventBytes);
}

}  // namespace

// Takes one byte per call, so an extended key needs two calls. Mouse events at the front are
// thrown away, and as that may empty the queue, the wait starts over.
uint8_t readKey() {
    host::ensureDisplay();
    host::serviceSignals();
    auto& keys = host::adapter().keys;
    for (;;) {
        if (!waitForQueue()) return 0;
        if (!mouseAtFront(keys)) break;
        dropMouseEvents();
    }
    uint8_t code = keys.front();
    keys.pop_front();
    return code;
}

bool waitForKeyOrMouse(MouseEvent* mouse) {
    host::ensureDisplay();
    host::serviceSignals();
    auto& keys = host::adapter().keys;
    // False also means that a key is in front; it stays queued for readKey, and *mouse is not
    // written.
    if (!waitForQueue() || !mouseAtFront(keys)) return false;
    uint8_t bytes[mouseEventBytes];
    std::copy_n(keys.begin(), mouseEventBytes, bytes);
    *mouse = mouseEventFrom(bytes);
    keys.erase(keys.begin(), keys.begin() + mouseEventBytes);
    return true;
}

// Pumps the window at most once and does not wait for a key to come. Leading mouse events are
// dropped before and after, since the pump may queue new ones and readKey would skip them.
bool keyWaiting() {
    host::ensureDisplay();
    host::serviceSignals();
    auto& keys = host::adapter().keys;
    dropMouseEvents();
    if (!keys.empty()) {
        host::adapterTick();
        return true;
    }
    if (host::frontend()) {
        host::presentScreen();
        host::pumpWindow(host::untilCursorBlinks(host::keyWaitingPollMs));
    } else {
        host::keysExhaustedHandler()();
    }
    dropMouseEvents();
    return !keys.empty();
}
