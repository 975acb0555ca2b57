// How long the drawing that users wait for takes on the emulated adapter:
// a whole font panel redraw (32,768 pixels and lines through the BIOS pixel
// service), one glyph edit's redraw, and turning the displayed page into a
// frame for the window.
#include <benchmark/benchmark.h>

#include <cstring>

#include "editor/editor.h"
#include "platform/bios.h"
#include "platform/host/adapter.h"

namespace {

uint8_t store[editorStoreBytes];

void setUpEditorScreen(int16_t height) {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    std::memset(&workspace, 0, sizeof workspace);
    workspace.glyphStore = reinterpret_cast<GlyphStore*>(store);
    workspace.adapterClass = adapterVgaColour;
    workspace.charHeight = height;
    workspace.boxX = 105;
    workspace.boxY = 6;
    loadRom8x16();
}

void BM_DrawFontPanel(benchmark::State& state) {
    setUpEditorScreen(static_cast<int16_t>(state.range(0)));
    for (auto _ : state) drawFontPanel();
}
BENCHMARK(BM_DrawFontPanel)->Arg(8)->Arg(14)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_RedrawAfterGlyphEdit(benchmark::State& state) {
    setUpEditorScreen(14);
    workspace.selectedChar = 130;
    workspace.boxX = 105 + 16 * (130 % 33);
    workspace.boxY = 6 + 20 * (130 / 33);
    for (auto _ : state) {
        refreshAfterEdit();
        drawEditGrid();
    }
}
BENCHMARK(BM_RedrawAfterGlyphEdit)->Unit(benchmark::kMicrosecond);

void BM_RenderDisplayedScreen(benchmark::State& state) {
    setUpEditorScreen(14);
    drawFontPanel();
    for (auto _ : state) benchmark::DoNotOptimize(host::renderDisplayedScreen());
}
BENCHMARK(BM_RenderDisplayedScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
