// The SDL window front end: shows the emulated adapter's screen in a 4:3
// area (the monitors of the time were 4:3 whatever the pixel count) and turns
// the window's keyboard events into DOS key codes.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/frontend.h"
#include "platform/host/sdl_keys.h"

namespace host {

namespace {

constexpr int defaultWidth = 960;
constexpr int defaultHeight = 720;
constexpr int minimumWidth = 320;
constexpr int minimumHeight = 240;

// The part of a width x height output that shows the screen: the largest
// centred 4:3 rectangle.
SDL_Rect screenArea(int width, int height) {
    SDL_Rect area;
    if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
        area.h = height;
        area.w = height * 4 / 3;
    } else {
        area.w = width;
        area.h = width * 3 / 4;
    }
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

class SdlWindow final : public Frontend {
  public:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    ~SdlWindow() override {
        destroyTextures();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const IndexedImage& screen) override {
        last_ = screen;
        uploaded_ = false;
        render();
    }

    bool pump(std::vector<uint8_t>& keys, int timeoutMs) override {
        if (closed_) return false;
        const size_t keysBefore = keys.size();
        const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
        for (;;) {
            SDL_Event event;
            if (!SDL_PollEvent(&event)) {
                translator_.flush(keys);
                // Wait only while no key has come and the time allows.
                if (keys.size() > keysBefore || timeoutMs == 0) break;
                int got;
                if (timeoutMs < 0) {
                    got = SDL_WaitEventTimeout(&event, -1);
                } else {
                    const Uint64 now = SDL_GetTicks64();
                    if (now >= deadline) break;
                    got = SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now));
                }
                if (!got) break;
            }
            handle(event, keys);
            if (closed_) return false;
        }
        return true;
    }

  private:
    void handle(const SDL_Event& event, std::vector<uint8_t>& keys) {
        switch (event.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closed_ = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        render();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        translator_.reset();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                destroyTextures();
                render();
                break;
            case SDL_KEYDOWN:
                if (translator_.keyDown(event.key.keysym.sym, event.key.keysym.mod,
                                        event.key.repeat != 0, keys) == KeyAction::toggleFullScreen)
                    toggleFullScreen();
                break;
            case SDL_KEYUP:
                translator_.keyUp(event.key.keysym.sym, event.key.keysym.mod, keys);
                break;
            case SDL_TEXTINPUT:
                translator_.textInput(event.text.text, keys);
                break;
            default:
                break;
        }
    }

    void toggleFullScreen() {
        fullScreen_ = !fullScreen_;
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        render();
    }

    void destroyTextures() {
        if (source_) SDL_DestroyTexture(source_);
        if (scaled_) SDL_DestroyTexture(scaled_);
        source_ = scaled_ = nullptr;
        sourceWidth_ = sourceHeight_ = scaledWidth_ = scaledHeight_ = 0;
        uploaded_ = false;
    }

    // The screen as it is now, one texel a pixel, drawn with nearest filtering.
    bool uploadSource() {
        const int width = last_.width;
        const int height = last_.height;
        if (!source_ || sourceWidth_ != width || sourceHeight_ != height) {
            if (source_) SDL_DestroyTexture(source_);
            source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!source_) return false;
            SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
            sourceWidth_ = width;
            sourceHeight_ = height;
            uploaded_ = false;
        }
        if (uploaded_) return true;
        rgb_.resize(last_.pixels.size());
        for (size_t i = 0; i < rgb_.size(); ++i)
            rgb_[i] = 0xFF000000u | egaPalette[last_.pixels[i] & 0x0F];
        SDL_UpdateTexture(source_, nullptr, rgb_.data(),
                          width * static_cast<int>(sizeof(uint32_t)));
        uploaded_ = true;
        return true;
    }

    // A render target holding the screen enlarged by whole factors in each
    // direction, at least as large as `area`, so that scaling it down to the
    // area with linear filtering keeps the pixels sharp and every row and
    // column the same size.
    SDL_Texture* scaledTexture(const SDL_Rect& area) {
        int fx = std::max(1, (area.w + sourceWidth_ - 1) / sourceWidth_);
        int fy = std::max(1, (area.h + sourceHeight_ - 1) / sourceHeight_);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            if (info.max_texture_width > 0)
                fx = std::max(1, std::min(fx, info.max_texture_width / sourceWidth_));
            if (info.max_texture_height > 0)
                fy = std::max(1, std::min(fy, info.max_texture_height / sourceHeight_));
        }
        const int width = sourceWidth_ * fx;
        const int height = sourceHeight_ * fy;
        if (scaled_ && scaledWidth_ == width && scaledHeight_ == height) return scaled_;
        if (scaled_) SDL_DestroyTexture(scaled_);
        scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width, height);
        if (scaled_) {
            SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
            scaledWidth_ = width;
            scaledHeight_ = height;
        } else {
            scaledWidth_ = scaledHeight_ = 0;
        }
        return scaled_;
    }

    void render() {
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
            return;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (last_.width > 0 && last_.height > 0 &&
            last_.pixels.size() == static_cast<size_t>(last_.width) * last_.height &&
            uploadSource()) {
            const SDL_Rect area = screenArea(width, height);
            SDL_Texture* scaled =
                SDL_RenderTargetSupported(renderer_) ? scaledTexture(area) : nullptr;
            if (scaled && SDL_SetRenderTarget(renderer_, scaled) == 0) {
                SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
                SDL_SetRenderTarget(renderer_, nullptr);
                SDL_RenderCopy(renderer_, scaled, nullptr, &area);
            } else {
                // Without render targets, plain nearest scaling: still sharp,
                // though rows may differ in height by one pixel.
                SDL_SetRenderTarget(renderer_, nullptr);
                SDL_RenderCopy(renderer_, source_, nullptr, &area);
            }
        }
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* source_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int sourceWidth_ = 0, sourceHeight_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    bool uploaded_ = false;
    IndexedImage last_;
    std::vector<uint32_t> rgb_;
    KeyTranslator translator_;
    bool closed_ = false;
    bool fullScreen_ = false;
};

// The default window size, made smaller (still 4:3) when the desktop is.
void defaultSize(int* width, int* height) {
    *width = defaultWidth;
    *height = defaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const int maxWidth = usable.w * 9 / 10;
    const int maxHeight = usable.h * 9 / 10;
    if (*width <= maxWidth && *height <= maxHeight) return;
    SDL_Rect area = screenArea(maxWidth, maxHeight);
    *width = std::max(area.w, minimumWidth);
    *height = std::max(area.h, minimumHeight);
}

}  // namespace

std::unique_ptr<Frontend> openSdlWindow(const char* title) {
    // The program ignores the interrupt key itself; SDL must not turn it into
    // a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only a desktop window will do: never take over the console through
    // KMS/DRM. Wayland is tried only when a session names it, which keeps
    // its library quiet elsewhere. SDL_VIDEODRIVER in the environment wins.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        return nullptr;
    }
    // Xlib holds some allocations until the process ends. SDL unloads the
    // library when it shuts down, which leaves them in no library's name and
    // out of reach of the leak checker's suppressions; keep it loaded.
    static void* keptXlib = nullptr;
    if (!keptXlib && SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        keptXlib = SDL_LoadObject("libX11.so.6");
    int width, height;
    defaultSize(&width, &height);
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, minimumWidth, minimumHeight);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        return nullptr;
    }
    SDL_StartTextInput();
    auto frontend = std::make_unique<SdlWindow>(window, renderer);
    // Black until the program shows its first screen.
    frontend->present(IndexedImage{});
    return frontend;
}

}  // namespace host
