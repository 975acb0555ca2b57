// ROM font addresses, the adapter queries and the user font load
// (INT 10h AX=1130h, AX=1A00h, AH=12h BL=10h, AX=1110h, AX=1103h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/session/session.h"

namespace host {

namespace {

// Display combination codes (AX=1A00h, BL).
constexpr uint8_t displayCodeVgaMono = 0x07;
constexpr uint8_t displayCodeVgaColour = 0x08;
constexpr uint8_t noDisplay = 0x00;
// AH=12h BL=10h: BL 03h says 256 KB of display memory.
constexpr uint8_t egaMemory256k = 0x03;
// Selector 4 is the upper half of the 8x8 set (characters 128 to 255).
constexpr uint8_t romFont8x8UpperSelector = 4;

// A console font read whole (up to the console's 512 glyphs) goes in whole
// with its own Unicode table, as the console's own font loader does.
void loadIntoConsole(const uint8_t* table, int count, int height) {
    WholeFont whole;
    const SessionConfig& config = sessionConfig();
    Failure failed;
    if (config.setConsoleMap && wholeFontFor(table, count, height, &whole)) {
        failed = config.loadConsoleFont(whole.rows.data(), whole.count, height);
        if (!failed) failed = config.setConsoleMap(whole.map);
    } else {
        failed = config.loadConsoleFont(table, count, height);
    }
    if (failed) cannotGoOn(*failed);
}

}  // namespace

}  // namespace host

// The host's tables are the adapter's own: a RomFont names one by its
// selector (in `offset`, with the segment FFFFh so that none is all zero).
namespace {

constexpr uint16_t hostRomSegment = 0xFFFF;

// The table of `selector` and its size in bytes; none, null.
struct HostRomTable {
    const uint8_t* bytes;
    size_t size;
};

HostRomTable hostRomTable(uint16_t selector) {
    const host::RomFonts& fonts = host::romFonts();
    switch (selector) {
        case romFont8x14Selector:
            return {fonts.font8x14, 256 * 14};
        case romFont8x8Selector:
            return {fonts.font8x8, 256 * 8};
        case host::romFont8x8UpperSelector:
            return {fonts.font8x8 + 128 * 8, 128 * 8};
        case romFont8x16Selector:
            return {fonts.font8x16, 256 * 16};
        default:
            return {nullptr, 0};
    }
}

}  // namespace

RomFont readRomFont(uint8_t selector) {
    host::ensureDisplay();
    if (hostRomTable(selector).bytes == nullptr) return {};
    return {hostRomSegment, selector, 0, 0};
}

// Bytes beyond the table read as 0.
void readRomFontRows(const RomFont& font, uint16_t first, uint8_t* to, uint16_t count) {
    const HostRomTable table =
        font.segment == hostRomSegment ? hostRomTable(font.offset) : HostRomTable{nullptr, 0};
    std::memset(to, 0, count);
    if (table.bytes == nullptr || first >= table.size) return;
    std::memcpy(to, table.bytes + first, std::min<size_t>(count, table.size - first));
}

DisplayCombination queryDisplayCombination() {
    host::ensureDisplay();
    DisplayCombination answer{0, host::noDisplay, host::noDisplay};
    const int code = host::adapter().displayCodeAnswer;
    if (code >= 0)
        return {displayCombinationSupported, static_cast<uint8_t>(code), host::noDisplay};
    switch (host::adapterKind()) {
        case host::AdapterKind::vga:
            answer = {displayCombinationSupported, host::displayCodeVgaColour, host::noDisplay};
            break;
        case host::AdapterKind::vgaMono:
            answer = {displayCombinationSupported, host::displayCodeVgaMono, host::noDisplay};
            break;
        default:
            break;  // an EGA BIOS and no adapter leave AL unchanged
    }
    return answer;
}

EgaInfo queryEgaInfo() {
    host::ensureDisplay();
    ++host::adapter().egaInfoQueries;
    switch (host::adapterKind()) {
        case host::AdapterKind::none:
            return {0, egaInfoRequest};
        case host::AdapterKind::egaMono:
        case host::AdapterKind::vgaMono:
            return {1, host::egaMemory256k};
        default:
            return {0, host::egaMemory256k};
    }
}

void loadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                  uint8_t height) {
    host::ensureDisplay();
    // The console takes the whole font at the load into block 0.
    if (host::displayRoute() == host::DisplayRoute::virtualConsole &&
        host::sessionConfig().loadConsoleFont && block == 0)
        host::loadIntoConsole(table, count, height);
    host::AdapterState& a = host::adapter();
    // A cell has 1 to 32 scan lines.
    if (a.mode == videoModeEga640x350 || block >= host::textFontBlocksOf(a.kind) || height == 0 ||
        height > host::maxCharHeight || !table)
        return;
    for (unsigned i = 0; i < count && first + i < 256; ++i)
        std::memcpy(a.textFont[block] + (first + i) * host::maxCharHeight, table + i * height,
                    height);
    a.charHeight = height;
    a.rows = host::textScanLines(a.kind) / height;
    host::markScreenChanged();
    host::adapterTick();
}

void setCharacterMaps(uint8_t maps) {
    host::ensureDisplay();
    host::adapter().characterMaps = maps;
    host::markScreenChanged();
    host::adapterTick();
}
