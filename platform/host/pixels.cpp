// Pixels (INT 10h AH=0Ch, always display page 1 here).
#include "platform/bios.h"
#include "platform/host/adapter_state.h"
#include "platform/host/session.h"

namespace host {

// Gives colour 0 for a page or position out of range, so callers may probe past the edges.
uint8_t pagePixel(int page, int x, int y) {
    const AdapterState& a = adapter();
    if (page < 0 || page >= graphicsPages || x < 0 || x >= graphicsWidth || y < 0 ||
        y >= graphicsHeight)
        return 0;
    return a.pages[page][static_cast<size_t>(y) * graphicsWidth + x];
}

}  // namespace host

void plotPixel(int16_t x, int16_t y, uint8_t colour) {
    constexpr int drawingPage = 1;
    host::ensureDisplay();
    host::AdapterState& a = host::adapter();
    if (a.mode == videoModeEga640x350 && x >= 0 && x < host::graphicsWidth && y >= 0 &&
        y < host::graphicsHeight) {
        uint8_t& pixel = a.pages[drawingPage][static_cast<size_t>(y) * host::graphicsWidth + x];
        // With the XOR bit set, the low four bits flip the pixel, so plotting the same colour
        // twice restores it: 5 ^ 3 = 6, 6 ^ 3 = 5.
        if (colour & host::xorColourBit)
            pixel ^= colour & 0x0F;
        else
            pixel = colour & 0x0F;
        if (a.displayedPage == drawingPage) host::markScreenChanged();
    }
    // Runs even when the mode or position ruled the pixel out.
    host::adapterTick();
}
