// The one way a DOS run ends.
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/runtime.h"

namespace dos {

void endProgram(int status) {
    writeScreenDump();
    restoreBreakChecking();
    releaseFarMemory();
    Registers r;
    r.ax = function(dosEnd, static_cast<uint8_t>(status));
    int21(r);
    for (;;) {
    }
}

}  // namespace dos
