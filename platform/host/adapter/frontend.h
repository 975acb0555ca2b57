// A front end shows the adapter's displayed screen and supplies keys. The SDL
// window is one; headless mode runs with none. Only the SDL front end's own
// files include SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/adapter/adapter.h"

namespace host {

class Frontend {
  public:
    virtual ~Frontend() = default;
    // Shows the screen as it stands now.
    virtual void present(const IndexedImage& screen) = 0;
    // Handles window events for up to timeoutMs milliseconds (0: only those
    // already waiting, negative: until at least one key arrives). Keys are
    // appended to `keys` as DOS key codes (0 then the scan code for extended
    // keys). Returns false when the user asked to close the window (once for
    // each request; the window stays until the front end is destroyed).
    virtual bool pump(std::vector<uint8_t>& keys, int timeoutMs) = 0;
    // Puts `title` in the window's title bar.
    virtual void setTitle(const char* title) { static_cast<void>(title); }
};

// Appends a mouse change to `keys` as the programs read it (see MouseEvent
// in platform/dos.h): the buttons held and the screen pixel (x, y) under the
// pointer, the wheel's turn (+1, -1 or 0).
void appendMouseEvent(std::vector<uint8_t>& keys, bool left, bool right, int x, int y, int wheel,
                      bool shift = false);

// Opens the SDL window titled `title`; null when no window can be opened.
std::unique_ptr<Frontend> openSdlWindow(const char* title);

}  // namespace host
