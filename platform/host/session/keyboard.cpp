// The keyboard (INT 21h AH=07h, AH=0Bh) over the adapter's key queue.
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

void setKeysExhaustedHandler(std::function<void()> handler) {
    keysExhaustedHandler() = handler ? std::move(handler) : endBecauseKeysRanOut;
}

}  // namespace host

uint8_t readKey() {
    host::ensureDisplay();
    host::serviceSignals();
    auto& keys = host::adapter().keys;
    if (keys.empty()) {
        if (host::frontend()) {
            host::presentScreen();
            while (keys.empty()) host::pumpWindow(host::keyWaitingPollMs);
        } else {
            host::keysExhaustedHandler()();
            if (keys.empty()) return 0;
        }
    } else {
        host::adapterTick();
    }
    uint8_t code = keys.front();
    keys.pop_front();
    return code;
}

bool keyWaiting() {
    host::ensureDisplay();
    host::serviceSignals();
    auto& keys = host::adapter().keys;
    if (!keys.empty()) {
        host::adapterTick();
        return true;
    }
    if (host::frontend()) {
        host::presentScreen();
        host::pumpWindow(host::keyWaitingPollMs);
    } else {
        host::keysExhaustedHandler()();
    }
    return !keys.empty();
}
