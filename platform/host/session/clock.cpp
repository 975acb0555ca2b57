// The clock: pauses in whole seconds, with the window kept alive meanwhile.
#include <chrono>
#include <thread>

#include "platform/dos.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/session/session.h"

void sleepSeconds(int seconds) {
    using Clock = std::chrono::steady_clock;
    host::ensureDisplay();
    host::serviceSignals();
    // The request is counted before the headless return, so a headless run records the pause
    // without waiting.
    if (seconds > 0) host::adapter().pauseSecondsRequested += seconds;
    if (seconds <= 0 || host::sessionConfig().headless) return;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    host::presentScreen();
    for (;;) {
        // The time left is taken afresh from the fixed deadline, so slices that overrun do not add
        // up. A pause of one second takes about four slices of 250 ms, with signals served after
        // each.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        constexpr long sliceMs = 250;
        int slice = static_cast<int>(left < sliceMs ? left : sliceMs);
        if (host::frontend())
            host::pumpWindow(slice);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        host::serviceSignals();
    }
}
