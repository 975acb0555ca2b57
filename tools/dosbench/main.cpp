// PANELBEN.COM: times the full font panel redraw (drawFontPanel: one INT 10h
// call a pixel) in BIOS clock ticks, and prints the time a redraw takes.
#include <stdint.h>

#include "editor/editor.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::editor;

namespace {

constexpr int redraws = 10;
constexpr uint16_t biosDataSegment = 0x40;
constexpr uint16_t biosTicks = 0x6C;  // 18.2065 a second
GlyphStore store;

uint16_t ticks() {
    return static_cast<uint16_t>(dos::peekFar(biosDataSegment, biosTicks) |
                                 dos::peekFar(biosDataSegment, biosTicks + 1) << 8);
}

}  // namespace

int programMain(int, char**) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    workspace.glyphStore = &store;
    workspace.charHeight = 14;
    workspace.adapterClass = adapterVgaColour;
    loadRom8x14();
    const uint16_t edge = ticks();
    while (ticks() == edge) {
    }
    const uint16_t start = ticks();
    for (int i = 0; i < redraws; ++i) drawFontPanel();
    const uint16_t spent = static_cast<uint16_t>(ticks() - start);
    setVideoMode(videoModeText80x25);
    // 1 tick = 54.925 ms.
    const long microseconds = static_cast<long>(spent) * 54925L / redraws;
    consoleWrite("drawFontPanel: %d redraws in %d ticks, %ld ms a redraw\n", redraws, spent,
                 microseconds / 1000);
    return 0;
}
