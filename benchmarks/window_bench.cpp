// What showing a frame in the SDL window costs: the line entry's blinking
// cursor (one cell changes), a wholly new screen, and the same screen again.
// Needs a display (DISPLAY, for instance from xvfb-run). Window rendering may
// run on other threads (a software GL rasteriser does), so the time is wall
// time and "cpu_ms" counts the whole process's CPU time per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "benchmarks/ratio_report.h"
#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/frontend.h"

namespace {

constexpr int width = 640;
constexpr int height = 350;

// A busy 640 x 350 screen: frames, text-like stripes and colour bands.
host::IndexedImage busyScreen(int seed) {
    host::IndexedImage image{width, height, std::vector<uint8_t>(width * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t colour = 0;
            if (x % 97 == 0 || y % 53 == 0) colour = 7;
            if ((x * 7 + y * 3 + seed) % 11 < 3)
                colour = static_cast<uint8_t>((x / 40 + seed) & 15);
            image.pixels[static_cast<size_t>(y) * width + x] = colour;
        }
    return image;
}

// Draws the line entry's underscore into the cell at text row 24, column 20.
host::IndexedImage withUnderscore(host::IndexedImage image) {
    constexpr int cellX = 20 * 8, cellY = 24 * 14;
    for (int y = cellY; y < cellY + 14; ++y)
        for (int x = cellX; x < cellX + 8; ++x)
            image.pixels[static_cast<size_t>(y) * width + x] = y == cellY + 12 ? 7 : 0;
    return image;
}

std::unique_ptr<host::Frontend> openWindow(benchmark::State& state) {
    auto window = host::openSdlWindow("GLYMBENCH");
    if (!window) state.SkipWithError("no window can be opened (is DISPLAY set?)");
    return window;
}

// Presents frames[i % 2] each iteration and adds the per-frame process CPU
// time as a counter.
void presentAlternating(benchmark::State& state, const host::IndexedImage (&frames)[2]) {
    auto window = openWindow(state);
    if (!window) return;
    std::vector<uint8_t> keys;
    window->present(frames[1]);
    window->pump(keys, 0);
    const std::clock_t start = std::clock();
    size_t i = 0;
    for (auto _ : state) window->present(frames[i++ & 1]);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void BM_PresentBlinkingCursor(benchmark::State& state) {
    const host::IndexedImage screen = busyScreen(0);
    const host::IndexedImage frames[2] = {screen, withUnderscore(screen)};
    presentAlternating(state, frames);
}
BENCHMARK(BM_PresentBlinkingCursor)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PresentNewScreen(benchmark::State& state) {
    const host::IndexedImage frames[2] = {busyScreen(0), busyScreen(5)};
    presentAlternating(state, frames);
}
BENCHMARK(BM_PresentNewScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PresentSameScreen(benchmark::State& state) {
    const host::IndexedImage screen = busyScreen(0);
    const host::IndexedImage frames[2] = {screen, screen};
    presentAlternating(state, frames);
}
BENCHMARK(BM_PresentSameScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// Copying one 960 x 720 frame of output pixels, for scale.
void BM_CopyOutputFrame(benchmark::State& state) {
    std::vector<uint32_t> from(960 * 720, 0x00AAAAAA), to(960 * 720);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOutputFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The limit of a present with the X update: a new 960 x 720 frame copied
// into a window's own surface, which then goes to the X server
// (SDL_UpdateWindowSurface), the least a window can do to show a frame.
// The window's surface is the plain pixel buffer that the editor's window
// draws into (framebuffer acceleration off, as openSdlWindow sets it), not
// a renderer's texture (SDL's default on X11), which takes another, slower
// path to the screen; a reference that takes it is no limit.
void BM_CopyFrameAndUpdateWindow(benchmark::State& state) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no window can be opened (is DISPLAY set?)");
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("GLYMBENCH", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_GetRenderer(window) != nullptr) {
        state.SkipWithError(surface
                                ? "the window's surface is a renderer's, not the editor's plain "
                                  "pixel buffer"
                                : "no window surface");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    std::vector<uint32_t> frames[2] = {std::vector<uint32_t>(960 * 720, 0x00AAAAAA),
                                       std::vector<uint32_t>(960 * 720, 0x00555555)};
    size_t i = 0;
    for (auto _ : state) {
        SDL_LockSurface(surface);
        const std::vector<uint32_t>& frame = frames[i++ & 1];
        for (int y = 0; y < 720 && y < surface->h; ++y)
            std::memcpy(
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                frame.data() + static_cast<size_t>(y) * 960,
                static_cast<size_t>(surface->w < 960 ? surface->w : 960) * 4);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_CopyFrameAndUpdateWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr bench::RatioGoal goals[] = {
    {"window: present a new screen, against memcpy and the X update",
     "BM_PresentNewScreen/real_time", "BM_CopyFrameAndUpdateWindow/real_time", 2},
};

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
}
