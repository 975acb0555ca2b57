// PANELBEN.COM: times the full font panel redraw in BIOS clock ticks two
// ways: as the editor draws it (a glyph's rows in one call, level lines
// eight pixels at a time and the texts' characters, all straight into
// display memory) and through the BIOS: one INT 10h pixel call for every
// pixel of the glyphs, the preview and the blank rows, and the texts with
// the BIOS's character call. Prints the time a redraw takes each way and how
// many times faster the first is.
#include <stdint.h>

#include "editor/editor.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::editor;

namespace {

// The row path is timed over more redraws, for as fine a measure as the
// 55 ms clock tick allows.
constexpr int pixelRedraws = 10;
constexpr int rowRedraws = 40;
using dos::biosDataSegment;
constexpr uint16_t biosTicks = 0x6C;  // 18.2065 a second
GlyphStore store;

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

}  // namespace

int programMain(int, char**) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    workspace.glyphStore = &store;
    workspace.charHeight = 14;
    workspace.adapterClass = adapterVgaColour;
    loadRom8x14();
    const uint16_t rows = time(drawFontPanel, rowRedraws);
    const uint16_t glyphs = time(
        [] {
            for (int c = 0; c < glyphCount; ++c)
                drawGlyphAt(static_cast<uint8_t>(c), static_cast<int16_t>(108 + 16 * (c % 33)),
                            static_cast<int16_t>(8 + 20 * (c / 33)));
        },
        rowRedraws);
    const uint16_t texts = time(
        [] {
            showWorkingBanner();
            showBrowserHelp();
        },
        rowRedraws);
    dos::videoThroughBios = true;
    const uint16_t pixels = time(drawFontPanelPixelByPixel, pixelRedraws);
    dos::videoThroughBios = false;
    setVideoMode(videoModeText80x25);
    // 1 tick = 54.925 ms; times in tenths of a millisecond.
    const long rowTime = static_cast<long>(rows) * 549250L / rowRedraws / 1000;
    const long pixelTime = static_cast<long>(pixels) * 549250L / pixelRedraws / 1000;
    consoleWrite("drawFontPanel: %d redraws in %d ticks, %ld.%ld ms a redraw\n", rowRedraws, rows,
                 rowTime / 10, rowTime % 10);
    consoleWrite("pixel by pixel: %d redraws in %d ticks, %ld.%ld ms a redraw\n", pixelRedraws,
                 pixels, pixelTime / 10, pixelTime % 10);
    consoleWrite("parts: glyphs %d ticks, texts %d ticks (of %d redraws)\n", glyphs, texts,
                 rowRedraws);
    const long ratio = pixelTime * 10 / (rowTime ? rowTime : 1);
    consoleWrite("rows %ld.%ldx faster\n", ratio / 10, ratio % 10);
    return 0;
}
