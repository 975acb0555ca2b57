// The clock: whole seconds counted on DOS's time of day.
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/runtime.h"

void sleepSeconds(int seconds) {
    if (dos::scripted()) return;
    // INT 21h AH=2Ch: DH holds the clock's seconds; count their changes.
    dos::Registers r;
    r.ax = dos::function(dos::dosGetTime);
    dos::int21(r);
    uint8_t last = static_cast<uint8_t>(r.dx >> 8);
    while (seconds > 0) {
        r = dos::Registers{};
        r.ax = dos::function(dos::dosGetTime);
        dos::int21(r);
        const uint8_t now = static_cast<uint8_t>(r.dx >> 8);
        if (now != last) {
            last = now;
            --seconds;
        }
    }
}
