// Video modes and display pages (INT 10h AH=00h, AH=05h), and the adapter's
// power-on state.
#include <algorithm>
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/session/services.h"
#include "platform/host/session/session.h"

namespace host {

namespace {

constexpr int vgaRomCharHeight = 16;
constexpr int egaRomCharHeight = 14;
constexpr uint8_t modeNumberMask = 0x7F;  // AL bit 7 only asks to keep memory

// A mode set: memory cleared, cursors home, page 0 shown, ROM text font.
void enterMode(uint8_t mode) {
    AdapterState& a = adapter();
    a.mode = mode;
    a.displayedPage = 0;
    for (auto& cursor : a.cursors) cursor = {};
    for (auto& page : a.pages) page.assign(static_cast<size_t>(graphicsWidth) * graphicsHeight, 0);
    // Copied whole from a blank screen: one block move rather than a loop
    // over the cells.
    static const std::vector<TextCell> blankText(static_cast<size_t>(maxTextRows) * textColumns);
    a.text = blankText;
    // Block 0 gets the ROM font and shows for every cell; the other blocks
    // keep what was loaded into them.
    uint8_t* block0 = a.textFont[0];
    std::memset(block0, 0, sizeof a.textFont[0]);
    a.characterMaps = characterMapsOneBlock;
    a.colours = standardColours;
    if (isEga(a.kind)) {
        a.charHeight = egaRomCharHeight;
        for (int c = 0; c < 256; ++c)
            std::memcpy(block0 + c * maxCharHeight, romFonts().font8x14 + c * egaRomCharHeight,
                        egaRomCharHeight);
    } else {
        a.charHeight = vgaRomCharHeight;
        for (int c = 0; c < 256; ++c)
            std::memcpy(block0 + c * maxCharHeight, romFonts().font8x16 + c * vgaRomCharHeight,
                        vgaRomCharHeight);
    }
    a.rows = mode == videoModeEga640x350 ? graphicsTextRows : textScanLines(a.kind) / a.charHeight;
    a.columns = mode <= 1 ? textColumns / 2 : textColumns;
    a.nineDot = !isEga(a.kind);
    a.blinking = true;
    // Lines 11 and 12 of the EGA's 14, 13 and 14 of the VGA's 16.
    a.cursorStart = isEga(a.kind) ? 11 : 13;
    a.cursorEnd = static_cast<uint8_t>(a.cursorStart + 1);
    markScreenChanged();
    refreshDrawTarget();
}

}  // namespace

void resetAdapter(AdapterKind kind) {
    AdapterState& a = adapter();
    a.kind = kind;
    a.keys.clear();
    a.displayCodeAnswer = -1;
    a.egaInfoQueries = 0;
    a.pauseSecondsRequested = 0;
    enterMode(videoModeText80x25);
}

void setDisplayCodeAnswer(int code) {
    adapter().displayCodeAnswer = code;
}
int egaInfoQueries() {
    return adapter().egaInfoQueries;
}
long pauseSecondsRequested() {
    return adapter().pauseSecondsRequested;
}

AdapterKind adapterKind() {
    return adapter().kind;
}
uint8_t currentVideoMode() {
    return adapter().mode;
}
uint8_t displayedPage() {
    return adapter().displayedPage;
}
int textRows() {
    return adapter().rows;
}
int textCharHeight() {
    return adapter().charHeight;
}

}  // namespace host

void setVideoMode(uint8_t mode) {
    host::ensureDisplay();
    // The modes the programs use exist here (graphics mode 10h, text modes 1
    // and 3); text mode 0 is mode 1 without colour, 2 and 7 mode 3; any
    // other lands in text mode 3.
    mode &= host::modeNumberMask;
    if (mode == 0) mode = 1;
    if (mode != videoModeEga640x350 && mode != 1) mode = videoModeText80x25;
    host::enterMode(mode);
    if (host::displayRoute() == host::DisplayRoute::virtualConsole &&
        host::sessionConfig().clearConsole)
        host::sessionConfig().clearConsole();
}

void setNineDotCharacters(bool nine) {
    host::ensureDisplay();
    host::AdapterState& a = host::adapter();
    if (host::isEga(a.kind) || a.mode == videoModeEga640x350) return;
    a.nineDot = nine;
    host::markScreenChanged();
}

void setBlinking(bool blink) {
    host::ensureDisplay();
    host::adapter().blinking = blink;
    host::markScreenChanged();
}

void setDisplayPage(uint8_t page) {
    host::ensureDisplay();
    host::AdapterState& a = host::adapter();
    // Text mode keeps one page of cells here; mode 10h has two.
    int pages = a.mode == videoModeEga640x350 ? host::graphicsPages : 1;
    if (page >= pages) return;
    if (a.displayedPage != page) host::markScreenChanged();
    a.displayedPage = page;
    host::refreshDrawTarget();
    host::adapterTick();
}

void setTextColours(const uint8_t* rgb) {
    host::ensureDisplay();
    host::AdapterState& a = host::adapter();
    for (int i = 0; i < 16; ++i) {
        uint32_t colour = 0;
        for (int k = 0; k < 3; ++k) {
            const unsigned six = rgb[3 * i + k] & 0x3F;
            // An EGA has two bits of each primary (00h, 55h, AAh, FFh); a
            // VGA's DAC six.
            const unsigned eight = host::isEga(a.kind) ? (six >> 4) * 0x55 : six << 2 | six >> 4;
            colour = colour << 8 | eight;
        }
        a.colours[static_cast<size_t>(i)] = colour;
    }
    host::markScreenChanged();
}
