// From a key to the complete frame that answers it, in the SDL window: the
// editor itself (its session, its window, its browser taking F8 and F9, two
// whole-font steps that alternate for ever) beside a minimal SDL program that
// redraws a whole frame of the window's size on each key. Needs a display
// (DISPLAY, for instance from xvfb-run).
//
// Both run on the process's main thread, as the programs do, the reference
// first and then the editor (which never returns: the process ends when the
// benchmarks are done). The benchmarks run on a second thread: each
// iteration puts a key press and release into SDL's event queue
// (SDL_PushEvent, which wakes the waiting program as an X event would) and
// waits until the program has handed its next frame to the X server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "benchmarks/ratio_report.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/frontend.h"
#include "platform/host/session/session.h"

namespace {

constexpr int frameWidth = 960;
constexpr int frameHeight = 720;

// What the main thread runs, as the benchmarks ask for it.
enum class Stage { reference, editor };

// The frames shown so far and the stage, shared by the two threads.
struct Frames {
    std::mutex lock;
    std::condition_variable changed;
    long shown = 0;
    bool ready = false;  // the stage's window is up and has shown its first frame
    const char* failure = nullptr;
    Stage stage = Stage::reference;
} frames;

void frameShown() {
    {
        std::lock_guard<std::mutex> hold(frames.lock);
        ++frames.shown;
        frames.ready = true;
    }
    frames.changed.notify_all();
}

void stageFailed(const char* why) {
    {
        std::lock_guard<std::mutex> hold(frames.lock);
        frames.failure = why;
    }
    frames.changed.notify_all();
}

// The editor's own window, telling the benchmark of each frame it presents.
class SignallingWindow : public host::Frontend {
  public:
    explicit SignallingWindow(std::unique_ptr<host::Frontend> window)
        : window_(std::move(window)) {}
    void present(const host::IndexedImage& screen) override {
        window_->present(screen);
        frameShown();
    }
    bool pump(std::vector<uint8_t>& keys, int timeoutMs) override {
        return window_->pump(keys, timeoutMs);
    }
    void setTitle(const char* title) override { window_->setTitle(title); }

  private:
    std::unique_ptr<host::Frontend> window_;
};

// The minimal program: a window whose surface is the plain pixel buffer that
// the editor's window draws into (framebuffer acceleration off, as
// openSdlWindow sets it; never a renderer's texture), and on each key press
// a whole new frame copied into it and sent to the X server. A user event
// ends it.
void runReference() {
    // The desktop's video driver, as openSdlWindow picks it (without it SDL
    // falls back on drivers that show nothing).
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        stageFailed("no window can be opened (is DISPLAY set?)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("GLYMBENCH", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, frameWidth, frameHeight, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_GetRenderer(window) != nullptr) {
        stageFailed(surface ? "the window's surface is a renderer's, not the editor's plain "
                              "pixel buffer"
                            : "no window surface");
    } else {
        const std::vector<uint32_t> pictures[2] = {
            std::vector<uint32_t>(frameWidth * frameHeight, 0x00AAAAAA),
            std::vector<uint32_t>(frameWidth * frameHeight, 0x00555555)};
        const int rows = surface->h < frameHeight ? surface->h : frameHeight;
        const size_t rowBytes =
            static_cast<size_t>(surface->w < frameWidth ? surface->w : frameWidth) * 4;
        size_t drawn = 0;
        auto redraw = [&] {
            SDL_LockSurface(surface);
            const std::vector<uint32_t>& picture = pictures[drawn++ & 1];
            for (int y = 0; y < rows; ++y)
                std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                                static_cast<size_t>(y) * surface->pitch,
                            picture.data() + static_cast<size_t>(y) * frameWidth, rowBytes);
            SDL_UnlockSurface(surface);
            SDL_UpdateWindowSurface(window);
            frameShown();
        };
        redraw();
        SDL_Event event;
        while (SDL_WaitEvent(&event) && event.type != SDL_USEREVENT)
            if (event.type == SDL_KEYDOWN) redraw();
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// The editor as the program runs it in a window, from the browser on.
[[noreturn]] void runEditorInWindow() {
    host::SessionConfig config;
    config.headless = false;
    config.openWindow = []() -> std::unique_ptr<host::Frontend> {
        auto window = host::openSdlWindow("GLYMBENCH");
        if (!window) {
            stageFailed("no window can be opened (is DISPLAY set?)");
            return nullptr;
        }
        return std::make_unique<SignallingWindow>(std::move(window));
    };
    host::configureSession(std::move(config));
    host::resetAdapter(host::AdapterKind::vga);
    host::installExitHooks();
    workspace.adapterClass = detectAdapter();
    // Without a window the benchmark is skipped; the benchmarks' thread ends
    // the process.
    while (!host::frontend()) std::this_thread::sleep_for(std::chrono::seconds(1));
    // The working screen's mode and page, as the title leaves them (the
    // title itself waits its seconds).
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    runEditor(nullptr);
    // The editor's Esc was never typed: not reached.
    std::abort();
}

// Waits until `stage` has shown its first frame; false (and the benchmark
// skipped) when it could not start.
bool startStage(benchmark::State& state, Stage stage) {
    std::unique_lock<std::mutex> hold(frames.lock);
    if (frames.stage != stage) {
        // Only the reference comes before the editor.
        frames.ready = false;
        frames.failure = nullptr;
        frames.stage = stage;
        SDL_Event end{};
        end.type = SDL_USEREVENT;
        SDL_PushEvent(&end);
        frames.changed.notify_all();
    }
    frames.changed.wait(hold, [] { return frames.ready || frames.failure; });
    if (frames.failure) {
        state.SkipWithError(frames.failure);
        return false;
    }
    return true;
}

void pushKey(SDL_Keycode key, SDL_Scancode scan, Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scan;
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// Each iteration: a press and release of F8 or F9 by turns, then the wait
// for the program's next frame.
void keysToFrames(benchmark::State& state, Stage stage) {
    if (!startStage(state, stage)) return;
    // Let the window settle (its first expose redraws).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    size_t i = 0;
    for (auto _ : state) {
        long before;
        {
            std::lock_guard<std::mutex> hold(frames.lock);
            before = frames.shown;
        }
        const bool up = (i++ & 1) == 0;
        pushKey(up ? SDLK_F8 : SDLK_F9, up ? SDL_SCANCODE_F8 : SDL_SCANCODE_F9, SDL_KEYDOWN);
        pushKey(up ? SDLK_F8 : SDLK_F9, up ? SDL_SCANCODE_F8 : SDL_SCANCODE_F9, SDL_KEYUP);
        std::unique_lock<std::mutex> hold(frames.lock);
        frames.changed.wait(hold, [before] { return frames.shown > before; });
    }
}

void BM_KeyToFrameReference(benchmark::State& state) {
    keysToFrames(state, Stage::reference);
}
BENCHMARK(BM_KeyToFrameReference)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_KeyToFrameEditor(benchmark::State& state) {
    keysToFrames(state, Stage::editor);
}
BENCHMARK(BM_KeyToFrameEditor)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr bench::RatioGoal goals[] = {
    {"window: key to complete frame (F8/F9), against a minimal SDL program",
     "BM_KeyToFrameEditor/real_time", "BM_KeyToFrameReference/real_time", 1.2},
};

}  // namespace

int main(int argc, char** argv) {
    std::thread timing([argc, argv]() mutable {
        const int status = bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
        std::fflush(stdout);
        std::_Exit(status);
    });
    timing.detach();
    runReference();
    {
        // Past the reference only when the benchmarks want the editor.
        std::unique_lock<std::mutex> hold(frames.lock);
        frames.changed.wait(hold, [] { return frames.stage == Stage::editor; });
    }
    runEditorInWindow();
}
