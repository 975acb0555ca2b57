// The emulated EGA/VGA adapter behind the BIOS and DOS operations on the host.
// Host code and tests use this header; core code never includes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// What the emulated video BIOS answers to the adapter queries (GLYM_ADAPTER).
enum class AdapterKind : uint8_t { vga, vgaMono, ega, egaMono, none };

constexpr int graphicsWidth = 640;
constexpr int graphicsHeight = 350;
constexpr int graphicsPages = 2;
constexpr int textColumns = 80;
constexpr int cellWidth = 8;
// A VGA's text characters are 9 dots wide (720 a line), an EGA's 8 (640),
// on 400 and 350 scan lines.
constexpr int vgaTextCellWidth = 9;
constexpr int graphicsCellHeight = 14;

// The standard 16-colour EGA palette, as 0xRRGGBB.
extern const uint32_t egaPalette[16];
using Colours = std::array<uint32_t, 16>;
inline constexpr Colours standardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A screen as colour numbers 0-15, one byte a pixel, row after row, and the
// colour each number shows (the standard ones unless a program set others).
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    Colours colours = standardColours;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Puts the adapter into its power-on state: text mode 3 with the ROM text
// font, both cursors at 0,0, page 0 shown, an empty key queue.
void resetAdapter(AdapterKind kind);
AdapterKind adapterKind();

// Text mode: a cell's contents.
struct TextCell {
    uint8_t character = 0x20;
    uint8_t attribute = 0x07;
};

// The displayed screen as the window and the screen dump show it: 640 x 350
// in mode 10h, 80 x rows cells of 8 x height pixels in text mode, there
// with the cursor (which blinks) lit or not: the window shows it blinking,
// the screen dump lit.
IndexedImage renderDisplayedScreen(bool cursorLit = false);

// Key queue: codes as readKey gives them (0 then the scan code for extended keys).
void pushKey(uint8_t code);
void pushKeys(const std::vector<uint8_t>& codes);

}  // namespace host
