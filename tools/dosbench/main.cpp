// PANELBEN.COM: times, in BIOS clock ticks, the font panel redraw and the
// whole working screen as the editor draws them (straight into display
// memory; DOSREF.COM draws the same pixels as straight as they go, for the
// limit), the panel through the BIOS (one INT 10h pixel call a pixel), the
// font's test page in text mode, and a
// whole-font key, a ROM font load and a pixel toggle with the undo history
// empty and full.
// Prints a line "what: time" for each. "PANELBEN /SHOW" draws the working
// screen once and ends in mode 10h (for GLYM_SCREEN).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "benchmarks/history_keys.h"
#include "editor/browser.h"
#include "editor/edit_grid.h"
#include "editor/font_commands.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/info_box.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/program.h"
#include "testpage/test_page.h"

const ProgramKind programKind = ProgramKind::editor;

namespace {

// The row path is timed over more redraws, for as fine a measure as the
// 55 ms clock tick allows.
constexpr int pixelRedraws = 10;
constexpr int rowRedraws = 40;
using dos::biosDataSegment;
constexpr uint16_t biosTicks = 0x6C;  // 18.2065 a second

uint16_t ticks() {
    return dos::peekFarWord(biosDataSegment, biosTicks);
}

void pixelRow(int16_t x, int16_t y, uint8_t bits, uint8_t set, uint8_t clear) {
    for (int i = 0; i < 8; ++i)
        dos::biosPlotPixel(static_cast<int16_t>(x + i), y, (bits & (0x80 >> i)) ? set : clear);
}

void pixelLine(int16_t x1, int16_t x2, int16_t y) {
    for (int16_t x = x1; x <= x2; ++x) dos::biosPlotPixel(x, y, colourBlack);
}

void pixelGlyph(int c, int16_t x, int16_t y) {
    for (int j = 0; j < workspace.charHeight; ++j)
        pixelRow(x, static_cast<int16_t>(y + j), *glyphRow(c, j), colourWhite, colourLightGrey);
}

// The same panel with a BIOS call a pixel.
void drawFontPanelPixelByPixel() {
    showWorkingBanner();
    const int16_t height = workspace.charHeight;
    for (int c = 0; c < glyphCount; ++c) {
        const int16_t x = static_cast<int16_t>(108 + 16 * (c % 33));
        const int16_t y = static_cast<int16_t>(8 + 20 * (c / 33));
        pixelGlyph(c, x, y);
        for (int16_t j = height; j < glyphStoreRows; ++j)
            pixelLine(x, static_cast<int16_t>(x + 8), static_cast<int16_t>(y + j));
    }
    static const uint8_t preview[8] = {128, 129, 130, 131, 161, 162, 163, 164};
    for (int k = 0; k < 8; ++k)
        pixelGlyph(preview[k], static_cast<int16_t>(597 + 8 * (k % 4)),
                   static_cast<int16_t>(k < 4 ? 203 : 203 + height));
    for (int16_t i = height; i <= 17; ++i)
        pixelLine(597, 629, static_cast<int16_t>(203 + height + i));
    showBrowserHelp();
}

// Ticks for `redraws` calls of draw, from the edge of a tick.
template <typename Draw>
uint16_t time(Draw draw, int redraws) {
    const uint16_t edge = ticks();
    while (ticks() == edge) {
    }
    const uint16_t start = ticks();
    for (int i = 0; i < redraws; ++i) draw();
    return static_cast<uint16_t>(ticks() - start);
}

// The working screen as the editor draws it at start-up.
void drawWorkingScreen() {
    static const int16_t frames[5][4] = {{0, 4, 97, 266},
                                         {103, 4, 639, 169},
                                         {103, 175, 584, 266},
                                         {588, 175, 639, 266},
                                         {0, 272, 639, 336}};
    for (const auto& f : frames) drawFrame(f[0], f[1], f[2], f[3], colourLightGrey);
    drawFontInfo();
    showWholePanel();
    drawEditGrid();
    showBrowserHelp();
    drawFrame(105, 6, 117, 25, colourLightGrey);
}

// One pixel toggle, a step of the history, as the glyph editor's Space makes it.
void pixelToggle() {
    beginStep(false);
    noteGlyph(65);
    *glyphRow(65, 3) ^= 0x10;
    endStep(nullptr);
}

// Pixel steps until the history holds no more: the oldest go from then on.
void fillHistory() {
    uint16_t before;
    do {
        before = historySteps();
        pixelToggle();
    } while (historySteps() > before);
}

// Tenths of a millisecond a time, from `count` ticks of 54.925 ms for `times` times.
long tenths(uint16_t count, int times) {
    return static_cast<long>(count) * 549250L / times / 1000;
}
// Hundredths, the same way, for what takes a fraction of a millisecond.
long hundredths(uint16_t count, int times) {
    return static_cast<long>(count) * 549250L / times / 100;
}

void report(const char* what, long time) {
    consoleWrite("%s: %ld.%ld ms\n", what, time / 10, time % 10);
}

}  // namespace

int programMain(int argc, char** argv) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    // The store from the heap, as the editor takes it, before the history takes the rest.
    static GlyphStore store;
    if (!startGlyphStore(&store)) return 1;
    workspace.glyphStore = &store;
    workspace.charHeight = 14;
    workspace.adapterClass = adapterVgaColour;
    workspace.boxX = 105;
    workspace.boxY = 6;
    startHistory();
    loadRom8x14();
    useLegend(browserLegend);
    workspace.romFont8x8 = readRomFont(romFont8x8Selector);
    if (argc == 2 && strcmp(argv[1], "/SHOW") == 0) {
        drawWorkingScreen();
        return 0;
    }
    const long panel = tenths(time(showWholePanel, rowRedraws), rowRedraws);
    const long screen = tenths(time(drawWorkingScreen, rowRedraws), rowRedraws);
    dos::videoThroughBios = true;
    const long pixels = tenths(time(drawFontPanelPixelByPixel, pixelRedraws), pixelRedraws);
    dos::videoThroughBios = false;
    // The font's test page (F10, the loader's) in text mode.
    setVideoMode(videoModeText80x25);
    const long page =
        tenths(time(
                   [] {
                       drawTestPage({"TEST.F14", 14, 80, 25, false, 0x07, "", nullptr, 0});
                   },
                   rowRedraws),
               rowRedraws);
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    // The history empty, then full: pixel steps until the oldest go.
    constexpr int keys = 24, toggles = 2000;
    endHistory();
    startHistory();
    const long keyEmpty = tenths(time(wholeFontKey, keys), keys);
    endHistory();
    startHistory();
    const long loadEmpty = tenths(time(fontLoadKey, keys), keys);
    endHistory();
    startHistory();
    const long toggleEmpty = hundredths(time(pixelToggle, toggles), toggles);
    endHistory();
    startHistory();
    fillHistory();
    const uint16_t full = historySteps();
    const long keyFull = tenths(time(wholeFontKey, keys), keys);
    fillHistory();
    const long loadFull = tenths(time(fontLoadKey, keys), keys);
    fillHistory();
    const long toggleFull = hundredths(time(pixelToggle, toggles), toggles);
    endHistory();
    setVideoMode(videoModeText80x25);
    report("panel redraw", panel);
    report("working screen", screen);
    report("panel redraw, a BIOS call a pixel", pixels);
    report("test page (F10) in text mode", page);
    report("whole-font key, history empty", keyEmpty);
    consoleWrite("history full: %u steps\n", full);
    report("whole-font key, history full", keyFull);
    report("ROM font load, history empty", loadEmpty);
    report("ROM font load, history full", loadFull);
    consoleWrite("pixel toggle, history empty: %ld.%02ld ms\n", toggleEmpty / 100,
                 toggleEmpty % 100);
    consoleWrite("pixel toggle, history full: %ld.%02ld ms\n", toggleFull / 100, toggleFull % 100);
    return 0;
}
