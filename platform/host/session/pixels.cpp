// Pixels (INT 10h AH=0Ch, always display page 1 here) and glyph rows, eight
// pixels at a time.
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/session/services.h"
#include "platform/host/session/session.h"

namespace host {

namespace {

constexpr int drawingPage = 1;

void putPixel(uint8_t* pixels, int x, int y, uint8_t colour) {
    uint8_t& pixel = pixels[static_cast<size_t>(y) * graphicsWidth + x];
    if (colour & xorColourBit)
        pixel ^= colour & 0x0F;
    else
        pixel = colour & 0x0F;
}

}  // namespace

uint8_t* drawTarget = nullptr;
bool drawingPageShown = false;

void refreshDrawTarget() {
    AdapterState& a = adapter();
    drawTarget =
        displayDecided && a.mode == videoModeEga640x350 ? a.pages[drawingPage].data() : nullptr;
    drawingPageShown = a.displayedPage == drawingPage;
}

uint8_t pagePixel(int page, int x, int y) {
    const AdapterState& a = adapter();
    if (page < 0 || page >= graphicsPages || x < 0 || x >= graphicsWidth || y < 0 ||
        y >= graphicsHeight)
        return 0;
    return a.pages[page][static_cast<size_t>(y) * graphicsWidth + x];
}

// The pixel of plotPixel in the cases its quick path leaves out: the first
// video call, text mode, a pixel off the screen.
void plotPixelSlowly(int16_t x, int16_t y, uint8_t colour) {
    ensureDisplay();
    uint8_t* pixels = drawTarget;
    if (pixels && static_cast<uint16_t>(x) < graphicsWidth &&
        static_cast<uint16_t>(y) < graphicsHeight) {
        putPixel(pixels, x, y, colour);
        if (drawingPageShown) markScreenChanged();
    }
    adapterTick();
}

void plotGlyphRowSlowly(int16_t x, int16_t y, uint8_t bits, uint8_t setColour,
                        uint8_t clearColour) {
    ensureDisplay();
    uint8_t* pixels = drawTarget;
    if (pixels && static_cast<uint16_t>(y) < graphicsHeight) {
        for (int i = 0; i < 8; ++i)
            if (static_cast<unsigned>(x + i) < static_cast<unsigned>(graphicsWidth))
                putPixel(pixels, x + i, y, (bits & (0x80 >> i)) ? setColour : clearColour);
        if (drawingPageShown) markScreenChanged();
    }
    adapterTick(8);
}

}  // namespace host

// Both take a short path for what the programs draw nearly always: a decided
// display in mode 10h, plain colours, the pixels on the screen. It has no
// call but the rare one to the checkpoint, so it needs no stack frame.
void plotPixelBlock(int16_t x, int16_t y, uint16_t width, uint16_t height, uint8_t colour) {
    uint8_t* pixels = host::drawTarget;
    if (!pixels || (colour & host::xorColourBit) ||
        static_cast<uint16_t>(x) > host::graphicsWidth || width > host::graphicsWidth - x ||
        static_cast<uint16_t>(y) > host::graphicsHeight || height > host::graphicsHeight - y) {
        for (uint16_t j = 0; j < height; ++j)
            for (uint16_t i = 0; i < width; ++i)
                plotPixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j), colour);
        return;
    }
    // Eight pixels a store: a slot's blank rows are nine pixels wide, too
    // few for a call of memset to pay.
    const uint64_t eight = host::everyByte(colour & 0x0F);
    uint8_t* at = pixels + static_cast<size_t>(y) * host::graphicsWidth + x;
    for (uint16_t j = 0; j < height; ++j, at += host::graphicsWidth) {
        uint16_t i = 0;
        for (; width - i >= 8; i = static_cast<uint16_t>(i + 8)) std::memcpy(at + i, &eight, 8);
        for (; i < width; ++i) at[i] = static_cast<uint8_t>(eight);
    }
    if (host::drawingPageShown && width > 0 && height > 0) host::screenChanged = true;
    host::adapterTick(static_cast<unsigned>(width) * height);
}

void plotPixel(int16_t x, int16_t y, uint8_t colour) {
    uint8_t* pixels = host::drawTarget;
    if (!pixels || static_cast<uint16_t>(x) >= host::graphicsWidth ||
        static_cast<uint16_t>(y) >= host::graphicsHeight) {
        host::plotPixelSlowly(x, y, colour);
        return;
    }
    uint8_t& pixel = pixels[static_cast<size_t>(y) * host::graphicsWidth + x];
    pixel = (colour & host::xorColourBit) ? pixel ^ (colour & 0x0F) : colour & 0x0F;
    if (host::drawingPageShown) host::screenChanged = true;
    host::adapterTick();
}

void plotGlyphRow(int16_t x, int16_t y, uint8_t bits, uint8_t setColour, uint8_t clearColour) {
    uint8_t* pixels = host::drawTarget;
    if (!pixels || ((setColour | clearColour) & host::xorColourBit) ||
        static_cast<uint16_t>(x) > host::graphicsWidth - 8 ||
        static_cast<uint16_t>(y) >= host::graphicsHeight) {
        host::plotGlyphRowSlowly(x, y, bits, setColour, clearColour);
        return;
    }
    const uint64_t mask = host::rowMasks.mask[bits];
    const uint64_t row =
        (host::everyByte(setColour & 0x0F) & mask) | (host::everyByte(clearColour & 0x0F) & ~mask);
    std::memcpy(pixels + static_cast<size_t>(y) * host::graphicsWidth + x, &row, sizeof row);
    if (host::drawingPageShown) host::screenChanged = true;
    host::adapterTick(8);
}

void plotGlyphRows(int16_t x, int16_t y, const uint8_t* rows, uint8_t count, uint8_t setColour,
                   uint8_t clearColour) {
    uint8_t* pixels = host::drawTarget;
    if (!pixels || ((setColour | clearColour) & host::xorColourBit) ||
        static_cast<uint16_t>(x) > host::graphicsWidth - 8 ||
        static_cast<uint16_t>(y) > host::graphicsHeight - count) {
        for (uint8_t j = 0; j < count; ++j)
            plotGlyphRow(x, static_cast<int16_t>(y + j), rows[j], setColour, clearColour);
        return;
    }
    // The colours are worked out once for the column.
    const uint64_t set = host::everyByte(setColour & 0x0F);
    const uint64_t clear = host::everyByte(clearColour & 0x0F);
    uint8_t* at = pixels + static_cast<size_t>(y) * host::graphicsWidth + x;
    for (uint8_t j = 0; j < count; ++j, at += host::graphicsWidth) {
        const uint64_t mask = host::rowMasks.mask[rows[j]];
        const uint64_t row = (set & mask) | (clear & ~mask);
        std::memcpy(at, &row, sizeof row);
    }
    if (host::drawingPageShown && count > 0) host::screenChanged = true;
    host::adapterTick(8u * count);
}
