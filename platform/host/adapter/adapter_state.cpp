// The one emulated adapter, and the form mouse changes take in its key queue.
#include "platform/host/adapter/adapter_state.h"

#include "platform/dos.h"
#include "platform/host/adapter/frontend.h"

namespace host {

// Holds the single adapter object that adapter() hands out, and packs a pointer change into a
// fixed run of bytes that travels in the same stream as keys.
AdapterState adapterState;

void appendMouseEvent(std::vector<uint8_t>& keys, bool left, bool right, int x, int y, int wheel,
                      bool shift) {
    const uint8_t buttons = static_cast<uint8_t>((left ? mouseLeft : 0) | (right ? mouseRight : 0) |
                                                 (shift ? mouseShift : 0));
    // Coordinates go low byte first: x = 600 becomes 58h, 02h. A wheel turn of -1 becomes FFh.
    // These bytes may be 0 too, so a reader has to take the event whole.
    const uint8_t event[mouseEventBytes] = {keyExtended,
                                            scanMouse,
                                            buttons,
                                            static_cast<uint8_t>(x),
                                            static_cast<uint8_t>(x >> 8),
                                            static_cast<uint8_t>(y),
                                            static_cast<uint8_t>(y >> 8),
                                            static_cast<uint8_t>(wheel)};
    keys.insert(keys.end(), event, event + mouseEventBytes);
}

}  // namespace host
