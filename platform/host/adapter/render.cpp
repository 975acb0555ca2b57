// The displayed screen as the window and the screen dump show it.
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"

namespace host {

const uint32_t egaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

IndexedImage renderDisplayedScreen() {
    const AdapterState& a = adapter();
    IndexedImage image;
    if (a.mode == videoModeEga640x350) {
        image.width = graphicsWidth;
        image.height = graphicsHeight;
        image.pixels = a.pages[a.displayedPage];
        return image;
    }
    const int height = a.charHeight;
    image.width = textColumns * cellWidth;
    image.height = a.rows * height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    uint8_t* out = image.pixels.data();
    for (int row = 0; row < a.rows; ++row) {
        const TextCell* cells = a.text.data() + static_cast<size_t>(row) * textColumns;
        // Each cell's colours as words, worked out once for all its lines.
        uint64_t foreground[textColumns], background[textColumns];
        for (int column = 0; column < textColumns; ++column) {
            foreground[column] = everyByte(cells[column].attribute & 0x0F);
            background[column] = everyByte((cells[column].attribute >> 4) & 0x07);
        }
        for (int line = 0; line < height; ++line) {
            const uint8_t* font = a.textFont + line;
            for (int column = 0; column < textColumns; ++column, out += cellWidth) {
                const uint64_t mask = rowMasks.mask[font[cells[column].character * maxCharHeight]];
                const uint64_t pixels = (foreground[column] & mask) | (background[column] & ~mask);
                std::memcpy(out, &pixels, sizeof pixels);
            }
        }
    }
    return image;
}

}  // namespace host
