// The SDL window front end: shows the emulated adapter's screen in a 4:3
// area (the monitors of the time were 4:3 whatever the pixel count) and turns
// the window's keyboard events into DOS key codes.
//
// Where the window has a plain pixel buffer (X11) the picture is computed
// here: each output pixel takes the colour of the screen pixel it lies on,
// or where it straddles an edge the mix of the two by their cover (in
// eighths), so edges stay sharp; a new frame redraws and sends only the part around what
// changed. A software GL renderer costs tens of milliseconds of CPU a frame
// for the same picture. Otherwise, or when SDL_FRAMEBUFFER_ACCELERATION asks
// for it, the renderer draws it in two passes: the screen enlarged by whole
// factors, then scaled to the area with linear filtering.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/adapter/frontend.h"
#include "platform/host/sdl/icon.h"
#include "platform/host/sdl/picture_scaling.h"
#include "platform/host/sdl/sdl_keys.h"

namespace host {

namespace {

constexpr int defaultWidth = 960;
constexpr int defaultHeight = 720;
constexpr int minimumWidth = 320;
constexpr int minimumHeight = 240;
constexpr int iconSize = 64;

// The bounding box of the pixels in which two images of the same size differ;
// false when they are the same.
bool changedArea(const IndexedImage& before, const IndexedImage& after, SDL_Rect* box) {
    const int width = after.width;
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < after.height; ++y) {
        const uint8_t* a = before.pixels.data() + static_cast<size_t>(y) * width;
        const uint8_t* b = after.pixels.data() + static_cast<size_t>(y) * width;
        if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    if (top < 0) return false;
    *box = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

bool validImage(const IndexedImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * image.height;
}

bool sameImage(const IndexedImage& a, const IndexedImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
           a.colours == b.colours;
}

class SdlWindow final : public Frontend {
  public:
    // With a null renderer the window's own pixel buffer shows the picture.
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    ~SdlWindow() override {
        destroyTextures();
        if (picture_) SDL_FreeSurface(picture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        // SDL's event wait wakes itself with a message to the window over a
        // second X connection. One still pending when the window is destroyed
        // fails there, and Xlib then ends the process with status 1 (seen when
        // the window is closed while the screen is being drawn). Emptying the
        // queue and one short wait settle it first.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_WaitEventTimeout(nullptr, 1);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const IndexedImage& screen) override {
        // A screen like the one shown in all but some pixels: one pass finds
        // them (none: nothing to do), and only their rows are kept and drawn.
        SDL_Rect changed;
        if (shown_ && validImage(screen) && validImage(last_) && screen.width == last_.width &&
            screen.height == last_.height && screen.colours == last_.colours) {
            if (!changedArea(last_, screen, &changed)) return;
            if (!renderer_) {
                const size_t from = static_cast<size_t>(changed.y) * screen.width;
                const size_t count = static_cast<size_t>(changed.h) * screen.width;
                std::memcpy(last_.pixels.data() + from, screen.pixels.data() + from, count);
                uploaded_ = false;
                drawPicture(&changed);
                return;
            }
        } else if (shown_ && sameImage(last_, screen)) {
            return;
        }
        last_ = screen;
        uploaded_ = false;
        render();
    }

    bool pump(std::vector<uint8_t>& keys, int timeoutMs) override {
        closed_ = false;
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

    void setTitle(const char* title) override { SDL_SetWindowTitle(window_, title); }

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
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The buttons as this event leaves them (the state asked for
                // now may already be a later event's).
                const Uint32 mask = event.button.button == SDL_BUTTON_LEFT    ? SDL_BUTTON_LMASK
                                    : event.button.button == SDL_BUTTON_RIGHT ? SDL_BUTTON_RMASK
                                                                              : 0;
                if (mask == 0) break;
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    buttons_ |= mask;
                else
                    buttons_ &= ~mask;
                pushMouse(keys, event.button.x, event.button.y, 0);
                break;
            }
            case SDL_MOUSEMOTION:
                // Only a drag matters to the programs.
                if (buttons_ != 0) pushMouse(keys, event.motion.x, event.motion.y, 0);
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const int turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                 : event.wheel.y;
                if (turn != 0) pushMouse(keys, x, y, turn > 0 ? 1 : -1);
                break;
            }
            default:
                break;
        }
    }

    // A mouse change as the programs take it (0, scanMouse, the buttons held,
    // x and y on the screen shown, the wheel): the window point goes through
    // the picture's 4:3 area to the screen's pixel, in full screen too; the
    // pointer itself is the system's and never part of the screen.
    void pushMouse(std::vector<uint8_t>& keys, int windowX, int windowY, int wheel) {
        if (!validImage(last_)) return;
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const Area area = screenArea(width, height);
        if (area.w <= 0 || area.h <= 0) return;
        const int x = static_cast<int>(
            std::floor(static_cast<double>(windowX - area.x) * last_.width / area.w));
        const int y = static_cast<int>(
            std::floor(static_cast<double>(windowY - area.y) * last_.height / area.h));
        appendMouseEvent(keys, (buttons_ & SDL_BUTTON_LMASK) != 0,
                         (buttons_ & SDL_BUTTON_RMASK) != 0, x, y, wheel,
                         (SDL_GetModState() & KMOD_SHIFT) != 0);
    }

    // Full screen through the window manager; on an X server without one
    // (a bare server, a kiosk) no one would carry that out, and the window
    // library would go on drawing for a screen-sized window that the server
    // never made: there the window itself is made borderless and as large
    // as the screen, and given back its place and size after.
    void toggleFullScreen() {
        fullScreen_ = !fullScreen_;
        if (fullScreen_) ownFullScreen_ = !windowManagerRuns();
        if (!ownFullScreen_) {
            SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        } else if (fullScreen_) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
                SDL_SetWindowBordered(window_, SDL_FALSE);
                SDL_SetWindowPosition(window_, screen.x, screen.y);
                SDL_SetWindowSize(window_, screen.w, screen.h);
            }
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            ownFullScreen_ = false;
        }
        render();
    }

    // Whether a window manager (one that says so, as the desktop ones do)
    // looks after the windows of this X server; on other systems, yes.
    bool windowManagerRuns() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
        Display* display = info.info.x11.display;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr && count == 1;
        if (data) XFree(data);
        return found;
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
            rgb_[i] = 0xFF000000u | last_.colours[last_.pixels[i] & 0x0F];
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
        if (renderer_)
            renderTwoPasses();
        else
            drawPicture(nullptr);
    }

    // Draws the picture and shows it: all of it, or (when `changed` names the
    // screen pixels that differ from the frame shown) only the output pixels
    // that read them (the scaler's work). Where the window's buffer holds
    // pixels as the picture does, the picture is drawn straight into it.
    void drawPicture(const SDL_Rect* changed) {
        SDL_Surface* out = SDL_GetWindowSurface(window_);
        if (!out || out->w <= 0 || out->h <= 0) return;
        const bool image = validImage(last_);
        if (out->w != outputWidth_ || out->h != outputHeight_) {
            changed = nullptr;
            if (!preparePicture(out->w, out->h)) return;
        }
        if (!image) {
            SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            SDL_UpdateWindowSurface(window_);
            shown_ = false;
            return;
        }
        if (mappedWidth_ != last_.width || mappedHeight_ != last_.height) {
            scaler_.setSizes(last_.width, last_.height, area_.w, area_.h);
            mappedWidth_ = last_.width;
            mappedHeight_ = last_.height;
            changed = nullptr;
        }
        if (!changed) fillBorders(out);
        int left = 0, right = area_.w, top = 0, bottom = area_.h;
        if (changed) {
            outputRange(scaler_.columns(), changed->x, changed->x + changed->w - 1, &left, &right);
            outputRange(scaler_.rows(), changed->y, changed->y + changed->h - 1, &top, &bottom);
        }
        const bool direct = out->format->format == SDL_PIXELFORMAT_XRGB8888 ||
                            out->format->format == SDL_PIXELFORMAT_ARGB8888;
        const bool locked = direct && SDL_MUSTLOCK(out);
        if (locked && SDL_LockSurface(out) != 0) return;
        uint32_t* base;
        size_t pitch;
        if (direct) {
            pitch = static_cast<size_t>(out->pitch) / sizeof(uint32_t);
            base = static_cast<uint32_t*>(out->pixels) + static_cast<size_t>(area_.y) * pitch +
                   area_.x;
        } else {
            pitch = static_cast<size_t>(picture_->pitch) / sizeof(uint32_t);
            base = static_cast<uint32_t*>(picture_->pixels);
        }
        scaler_.draw(last_, left, right, top, bottom, base, pitch);
        if (locked) SDL_UnlockSurface(out);
        SDL_Rect from{left, top, right - left, bottom - top};
        SDL_Rect to{area_.x + left, area_.y + top, from.w, from.h};
        if (from.w > 0 && from.h > 0) {
            SDL_Rect shownRect = to;
            if (!direct) SDL_BlitSurface(picture_, &from, out, &to);
            if (changed) SDL_UpdateWindowSurfaceRects(window_, &shownRect, 1);
        }
        if (!changed) SDL_UpdateWindowSurface(window_);
        shown_ = true;
    }

    // Black around the picture's area.
    void fillBorders(SDL_Surface* out) const {
        const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
        const SDL_Rect borders[4] = {
            {0, 0, out->w, area_.y},
            {0, area_.y + area_.h, out->w, out->h - area_.y - area_.h},
            {0, area_.y, area_.x, area_.h},
            {area_.x + area_.w, area_.y, out->w - area_.x - area_.w, area_.h},
        };
        for (const SDL_Rect& border : borders)
            if (border.w > 0 && border.h > 0) SDL_FillRect(out, &border, black);
    }

    // The picture buffer for an output of width x height pixels.
    bool preparePicture(int width, int height) {
        outputWidth_ = width;
        outputHeight_ = height;
        mappedWidth_ = mappedHeight_ = 0;
        const Area area = screenArea(width, height);
        area_ = {area.x, area.y, area.w, area.h};
        if (picture_) SDL_FreeSurface(picture_);
        picture_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(area_.w, 1), std::max(area_.h, 1), 32,
                                                  SDL_PIXELFORMAT_XRGB8888);
        if (!picture_) {
            outputWidth_ = outputHeight_ = 0;
            return false;
        }
        return true;
    }

    void renderTwoPasses() {
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
            return;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (last_.width > 0 && last_.height > 0 &&
            last_.pixels.size() == static_cast<size_t>(last_.width) * last_.height &&
            uploadSource()) {
            const Area shown = screenArea(width, height);
            const SDL_Rect area = {shown.x, shown.y, shown.w, shown.h};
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
        shown_ = uploaded_;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* source_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int sourceWidth_ = 0, sourceHeight_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    bool uploaded_ = false;
    bool shown_ = false;  // the window shows last_
    // The picture drawn here: the 4:3 area of the output, its taps and pixels.
    SDL_Surface* picture_ = nullptr;
    int outputWidth_ = 0, outputHeight_ = 0;
    Uint32 buttons_ = 0;  // the mouse buttons held, as the events say
    int mappedWidth_ = 0, mappedHeight_ = 0;
    SDL_Rect area_{};
    PictureScaler scaler_;
    IndexedImage last_;
    std::vector<uint32_t> rgb_;
    KeyTranslator translator_;
    bool closed_ = false;
    bool fullScreen_ = false;
    bool ownFullScreen_ = false;  // full screen made here, without a window manager
    SDL_Rect windowed_{};         // the window's place and size before that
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
    const Area area = screenArea(maxWidth, maxHeight);
    *width = std::max(area.w, minimumWidth);
    *height = std::max(area.h, minimumHeight);
}

}  // namespace

std::unique_ptr<Frontend> openSdlWindow(const char* title) {
    // The program ignores the interrupt key itself; SDL must not turn it into
    // a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button is one request (the window event); SDL must not add
    // a quit event of its own for it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Only a desktop window will do: never take over the console through
    // KMS/DRM. Wayland is tried only when a session names it, which keeps
    // its library quiet elsewhere. SDL_VIDEODRIVER in the environment wins.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    // The window's pixel buffer is a plain one unless the environment asks
    // for an accelerated one; then the renderer draws the picture instead.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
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
    std::vector<uint32_t> icon = programIcon(iconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), iconSize, iconSize, 32, iconSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    SDL_Renderer* renderer = nullptr;
    if (SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_FALSE) ||
        !SDL_GetWindowSurface(window)) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer && !SDL_GetWindowSurface(window)) {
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
