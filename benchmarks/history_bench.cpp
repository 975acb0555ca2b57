// What a full undo history costs: a whole-font key (F8, and a load of a ROM
// font, F1 then F2) with the history full of one-pixel steps beside the same
// key with it empty, and an undo and redo with 100 steps held beside 20,000.
#include <benchmark/benchmark.h>

#include <cstring>

#include "benchmarks/history_keys.h"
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
    workspace.romFont8x8 = readRomFont(romFont8x8Selector);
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

using Key = void (*)();

void emptyHistory(benchmark::State& state, Key key) {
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
        key();
    }
    endHistory();
}

void fullHistory(benchmark::State& state, Key key) {
    setUpEditor();
    // As many one-pixel steps as the history holds: more than that drops the oldest.
    addPixelSteps(200000);
    const uint16_t full = historySteps();
    for (auto _ : state) {
        // Full of one-pixel steps: each key drops a hundred or more of them.
        // Paused only to fill it again, as seldom as the empty history is
        // started again: a pause costs more than a key's dropping.
        if (historySteps() < full - full / 4) {
            state.PauseTiming();
            addPixelSteps(full);
            state.ResumeTiming();
        }
        key();
    }
    endHistory();
}

void BM_WholeFontKeyEmptyHistory(benchmark::State& state) {
    emptyHistory(state, wholeFontKey);
}
BENCHMARK(BM_WholeFontKeyEmptyHistory)->Unit(benchmark::kMicrosecond);

void BM_WholeFontKeyFullHistory(benchmark::State& state) {
    fullHistory(state, wholeFontKey);
}
BENCHMARK(BM_WholeFontKeyFullHistory)->Unit(benchmark::kMicrosecond);

void BM_FontLoadEmptyHistory(benchmark::State& state) {
    emptyHistory(state, fontLoadKey);
}
BENCHMARK(BM_FontLoadEmptyHistory)->Unit(benchmark::kMicrosecond);

void BM_FontLoadFullHistory(benchmark::State& state) {
    fullHistory(state, fontLoadKey);
}
BENCHMARK(BM_FontLoadFullHistory)->Unit(benchmark::kMicrosecond);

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
    {"ROM font load (F1, F2), history full against empty", "BM_FontLoadFullHistory",
     "BM_FontLoadEmptyHistory", 1.2},
    {"undo and redo, 20,000 steps held against 100", "BM_UndoRedo/20000", "BM_UndoRedo/100", 1.2},
};

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
}
