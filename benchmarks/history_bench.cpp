// What a full undo history costs: a whole-font key (F8) with the history
// full of one-pixel steps beside the same key with it empty, and an undo and
// redo with 100 steps held beside 20,000.
#include <benchmark/benchmark.h>

#include <cstring>

#include "benchmarks/ratio_report.h"
#include "editor/font_commands.h"
#include "editor/history.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/host/adapter/adapter.h"

namespace {

uint8_t store[editorStoreBytes];

void setUpEditor() {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    std::memset(&workspace, 0, sizeof workspace);
    static GlyphStore model = storeOver(store);
    workspace.glyphStore = &model;
    workspace.adapterClass = adapterVgaColour;
    workspace.charHeight = 14;
    workspace.boxX = 105;
    workspace.boxY = 6;
    loadRom8x14();
    startHistory();
}

// `count` one-pixel steps, as the glyph editor's Space makes them.
void addPixelSteps(int count) {
    for (int i = 0; i < count; ++i) {
        const int c = i % 256, r = (i / 256) % 14;
        beginStep(false);
        noteGlyph(static_cast<int16_t>(c));
        *glyphRow(c, r) ^= static_cast<uint8_t>(0x80 >> (i % 8));
        endStep(nullptr);
    }
}

// F8 as the browser runs it: one whole-font step.
void wholeFontKey() {
    beginStep(true);
    shiftFontUp();
    endStep(nullptr);
}

void BM_WholeFontKeyEmptyHistory(benchmark::State& state) {
    setUpEditor();
    int sinceStart = 0;
    for (auto _ : state) {
        // A fresh history well before it fills.
        if (++sinceStart == 100) {
            state.PauseTiming();
            endHistory();
            startHistory();
            sinceStart = 0;
            state.ResumeTiming();
        }
        wholeFontKey();
    }
    endHistory();
}
BENCHMARK(BM_WholeFontKeyEmptyHistory)->Unit(benchmark::kMicrosecond);

void BM_WholeFontKeyFullHistory(benchmark::State& state) {
    setUpEditor();
    // As many one-pixel steps as the history holds: more than that drops the oldest.
    addPixelSteps(200000);
    const uint16_t full = historySteps();
    for (auto _ : state) {
        // Full of one-pixel steps: each key drops a few hundred of them.
        state.PauseTiming();
        if (historySteps() < full - full / 4) addPixelSteps(full);
        state.ResumeTiming();
        wholeFontKey();
    }
    endHistory();
}
BENCHMARK(BM_WholeFontKeyFullHistory)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
    setUpEditor();
    addPixelSteps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        undoStep(nullptr);
        redoStep(nullptr);
    }
    state.counters["steps"] = historySteps();
    endHistory();
}
BENCHMARK(BM_UndoRedo)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);

constexpr bench::RatioGoal goals[] = {
    {"whole-font key, history full against empty", "BM_WholeFontKeyFullHistory",
     "BM_WholeFontKeyEmptyHistory", 1.2},
    {"undo and redo, 20,000 steps held against 100", "BM_UndoRedo/20000", "BM_UndoRedo/100", 1.2},
};

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
}
