// How long the drawing that users wait for takes on the emulated adapter,
// each beside the same pixels written straight to memory: a whole font panel
// redraw and one glyph edit's redraw (also of 32-row glyphs and of a 512-glyph
// font's second 256), a full screen of text in mode 10h, and
// the loader's text mode screen turned into pixels for the window, the
// font's text-mode test page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "benchmarks/ratio_report.h"
#include "benchmarks/straight_drawing.h"
#include "editor/browser.h"
#include "editor/edit_grid.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/session/services.h"
#include "testpage/test_page.h"

namespace {

// Both sides of each comparison draw from these bytes: the editor through workspace.glyphStore,
// the straight drawing by being handed the array itself.
uint8_t store[editorStoreBytes];
// 130 is one of the eight characters of the tile preview, so the straight side of the glyph edit
// redraws the preview as well as the glyph and the grid.
constexpr int editedChar = 130;

void setUpEditorScreen(int16_t height) {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    std::memset(&workspace, 0, sizeof workspace);
    static GlyphStore model = storeOver(store);
    workspace.glyphStore = &model;
    workspace.adapterClass = adapterVgaColour;
    workspace.charHeight = height;
    workspace.boxX = 105;
    workspace.boxY = 6;
    useLegend(browserLegend);
    loadRom8x16();
    workspace.charHeight = height;
}

// The editor's own store holding a whole font: 512 glyphs of 32 rows, every
// row set, with the panel on its second 256.
void useWholeFont(int16_t height) {
    static GlyphStore whole = {};
    if (whole.rows == nullptr) straight::makeWholeFont(&whole);
    workspace.glyphStore = &whole;
    workspace.bankStart = 256;
    workspace.charHeight = height;
}

// The screen at range(0) rows; with range(1) the whole font's second 256.
void setUpPanel(benchmark::State& state) {
    const int16_t height = static_cast<int16_t>(state.range(0));
    setUpEditorScreen(height);
    if (state.range(1)) useWholeFont(height);
}

uint8_t* drawingPage() {
    return host::adapter().pages[workPage].data();
}

straight::Glyphs shownGlyphs() {
    const GlyphStore* s = workspace.glyphStore;
    return {glyphRows(s, workspace.bankStart), s->rowStride};
}

// Heights 8 to 16 of the 8x16 set; 14 and 32 of the whole font's second 256.
void panelSizes(benchmark::internal::Benchmark* b) {
    b->Args({8, 0})->Args({14, 0})->Args({16, 0})->Args({14, 1})->Args({32, 1});
}

void BM_DrawFontPanel(benchmark::State& state) {
    setUpPanel(state);
    for (auto _ : state) showWholePanel();
}
BENCHMARK(BM_DrawFontPanel)->Apply(panelSizes)->Unit(benchmark::kMicrosecond);

void BM_DrawFontPanelStraight(benchmark::State& state) {
    setUpPanel(state);
    const int height = workspace.charHeight;
    for (auto _ : state) {
        straight::fontPanel(shownGlyphs(), height, false, drawingPage());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFontPanelStraight)->Apply(panelSizes)->Unit(benchmark::kMicrosecond);

void selectEditedChar() {
    workspace.selectedChar = editedChar;
    // The panel has 33 glyphs a row. For 130 the column is 130 % 33 = 31 and the row 130 / 33 = 3,
    // so the box stands at (105 + 496, 6 + 60) = (601, 66), and its glyph 3 right and 2 down from
    // there, at (604, 68).
    workspace.boxX = 105 + 16 * (editedChar % 33);
    workspace.boxY = 6 + 20 * (editedChar / 33);
}

// At 14 rows of the 8x16 set; 14 and 32 of the whole font's second 256.
void gridSizes(benchmark::internal::Benchmark* b) {
    b->Args({14, 0})->Args({14, 1})->Args({32, 1});
}

void BM_RedrawAfterGlyphEdit(benchmark::State& state) {
    setUpPanel(state);
    selectEditedChar();
    for (auto _ : state) {
        showGlyph(selectedGlyph());
        drawEditGrid();
    }
}
BENCHMARK(BM_RedrawAfterGlyphEdit)->Apply(gridSizes)->Unit(benchmark::kMicrosecond);

void BM_RedrawAfterGlyphEditStraight(benchmark::State& state) {
    setUpPanel(state);
    selectEditedChar();
    const int height = workspace.charHeight;
    for (auto _ : state) {
        straight::glyphEdit(shownGlyphs(), height, editedChar, workspace.boxX, workspace.boxY,
                            drawingPage());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawAfterGlyphEditStraight)->Apply(gridSizes)->Unit(benchmark::kMicrosecond);

// 2000 characters of every kind but the control ones.
std::string screenText() {
    std::string text;
    // The codes run from 32 to 255 and start again, so no zero byte cuts the text short when it is
    // passed on through c_str().
    for (int i = 0; i < 80 * 25; ++i) text += static_cast<char>(32 + i % 224);
    return text;
}

void BM_WriteTextScreen(benchmark::State& state) {
    setUpEditorScreen(14);
    const std::string text = screenText();
    for (auto _ : state) {
        // Each pass goes back to the top left corner, since the straight drawing it is compared
        // with starts at row 0 as well.
        setCursor(0, 0, workPage);
        writeText(text.c_str(), colourLightGrey, workPage);
    }
}
BENCHMARK(BM_WriteTextScreen)->Unit(benchmark::kMicrosecond);

void BM_WriteTextScreenStraight(benchmark::State& state) {
    setUpEditorScreen(14);
    const std::string text = screenText();
    for (auto _ : state) {
        straight::textScreen(text.c_str(), colourLightGrey, drawingPage());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteTextScreenStraight)->Unit(benchmark::kMicrosecond);

// The loader's screen: text mode with a font of 16 rows and a screen of text.
void setUpLoaderScreen() {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeText80x25);
    std::vector<uint8_t> font(256 * 16);
    // The pattern varies from row to row and from glyph to glyph; only the low eight bits are
    // kept, so byte 40 is 280 + 2 = 282, stored as 26.
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7 + i / 16);
    loadUserFont(font.data(), 256, 0, 0, 16);
    const std::string text = screenText();
    // 24 of the 25 rows are sent, 1920 characters, which leaves the last row free: teletype output
    // scrolls once its cursor passes the bottom.
    host::teletypeText(text.data(), 80 * 24);
}

void BM_RenderTextScreen(benchmark::State& state) {
    setUpLoaderScreen();
    for (auto _ : state) benchmark::DoNotOptimize(host::renderDisplayedScreen());
}
BENCHMARK(BM_RenderTextScreen)->Unit(benchmark::kMicrosecond);

void BM_RenderTextScreenStraight(benchmark::State& state) {
    setUpLoaderScreen();
    // Allocated once, outside the timed loop, so the limit counts the pixel writes and no
    // allocation.
    std::vector<uint8_t> pixels(720 * 400);
    for (auto _ : state) {
        straight::textModePixels(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderTextScreenStraight)->Unit(benchmark::kMicrosecond);

void BM_RenderDisplayedScreen(benchmark::State& state) {
    setUpEditorScreen(14);
    showWholePanel();
    for (auto _ : state) benchmark::DoNotOptimize(host::renderDisplayedScreen());
}
BENCHMARK(BM_RenderDisplayedScreen)->Unit(benchmark::kMicrosecond);

// The font's test page in text mode, as F10 and the loader's window draw it.
void setUpTestPage() {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeText80x25);
}

void BM_DrawTestPage(benchmark::State& state) {
    setUpTestPage();
    const TestPage page = {"TEST.F16", 16, 80, 25, true, 0x07, "", nullptr, 0};
    for (auto _ : state) drawTestPage(page);
}
BENCHMARK(BM_DrawTestPage)->Unit(benchmark::kMicrosecond);

void BM_DrawTestPageStraight(benchmark::State& state) {
    setUpTestPage();
    host::CursorPosition cursor;
    for (auto _ : state) {
        straight::testPage("TEST.F16", 16, true, 0x07, "", host::adapter().text.data(), &cursor);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTestPageStraight)->Unit(benchmark::kMicrosecond);

constexpr bench::RatioGoal goals[] = {
    {"panel redraw (256 glyphs, preview, banner, legend), h=14", "BM_DrawFontPanel/14/0",
     "BM_DrawFontPanelStraight/14/0", 4},
    {"panel redraw, glyphs 256-511 of 512, h=14", "BM_DrawFontPanel/14/1",
     "BM_DrawFontPanelStraight/14/1", 2},
    {"panel redraw, glyphs 256-511, h=32 (half height)", "BM_DrawFontPanel/32/1",
     "BM_DrawFontPanelStraight/32/1", 2},
    {"glyph-editor redraw", "BM_RedrawAfterGlyphEdit/14/0", "BM_RedrawAfterGlyphEditStraight/14/0",
     4},
    {"glyph-editor redraw, glyph 386 of 512, h=14", "BM_RedrawAfterGlyphEdit/14/1",
     "BM_RedrawAfterGlyphEditStraight/14/1", 2},
    {"glyph-editor redraw, glyph 386, h=32 (pixel grid)", "BM_RedrawAfterGlyphEdit/32/1",
     "BM_RedrawAfterGlyphEditStraight/32/1", 2},
    {"full text screen in mode 10h (80 x 25)", "BM_WriteTextScreen", "BM_WriteTextScreenStraight",
     3},
    {"text-mode screen to pixels (loader, h=16)", "BM_RenderTextScreen",
     "BM_RenderTextScreenStraight", 2},
    {"the font's test page (F10, the loader's), 80 x 25", "BM_DrawTestPage",
     "BM_DrawTestPageStraight", 1.5},
};

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
}
