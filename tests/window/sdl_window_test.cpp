// The SDL front end in this process, on a private X server, driven by real X
// key events (xdotool) and checked by screenshots (xwd).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/frontend.h"
#include "platform/host/sdl/picture_scaling.h"
#include "tests/window/support/x_display.h"

namespace {

using Codes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Sets or removes an environment variable for the scope's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// 640 x 350 in bands of the 16 colours, 40 pixels wide each.
host::IndexedImage colourBands() {
    host::IndexedImage image{640, 350, std::vector<uint8_t>(640 * 350)};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[y * 640 + x] = static_cast<uint8_t>(x / 40);
    return image;
}

Rgb paletteRgb(int colour) {
    uint32_t v = host::egaPalette[colour];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

class SdlWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(server_.start()) << "Xvfb did not start";
        if (windowManager_) startWindowManager();
        display_.emplace("DISPLAY", server_.display().c_str());
        wayland_.emplace("WAYLAND_DISPLAY", nullptr);
        videoDriver_.emplace("SDL_VIDEODRIVER", nullptr);
        acceleration_.emplace("SDL_FRAMEBUFFER_ACCELERATION", accelerated_ ? "1" : nullptr);
        window_ = host::openSdlWindow("GLYMTEST");
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        window_->present(colourBands());
        Codes none;
        window_->pump(none, 0);
        CommandResult found =
            runXClient(server_.display(),
                       {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^GLYMTEST$"});
        windowId_ = found.out.substr(0, found.out.find('\n'));
        ASSERT_FALSE(windowId_.empty()) << "the window did not appear";
        ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
        pump(none, 300);
    }

    void TearDown() override { window_.reset(); }

    int xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return runXClient(server_.display(), args).status;
    }

    // Pumps for `ms` while xdotool's events come in.
    void pump(Codes& keys, int ms) {
        auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) ASSERT_TRUE(window_->pump(keys, 20));
    }

    // Runs xdotool while pumping the window (as a running program would, so
    // that xdotool's temporary keymap changes are seen in time), until
    // `count` codes have come or a few seconds have passed, and then a little
    // longer so that doubled keys would show.
    Codes typeAndCollect(const std::vector<std::string>& args, size_t count) {
        std::atomic<bool> done{false};
        int status = -1;
        std::thread typist([&] {
            status = xdotool(args);
            done = true;
        });
        Codes keys;
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while ((!done || keys.size() < count) && Clock::now() < deadline)
            EXPECT_TRUE(window_->pump(keys, 20));
        typist.join();
        EXPECT_EQ(status, 0);
        pump(keys, 200);
        return keys;
    }

    RgbImage shot(const char* name) {
        RgbImage image;
        EXPECT_TRUE(screenshot(server_.display(), windowId_, &image));
        if (image.width > 0)
            writePng(image, std::filesystem::path(GLYM_BUILD_DIR) / (std::string(name) + ".png"));
        return image;
    }

    // A small window manager on the server, running once it says so on the root window.
    void startWindowManager() {
        const std::string openbox = findOnPath("openbox");
        if (openbox.empty()) GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(manager_.start({openbox, "--sm-disable"},
                                   cleanEnvironment({"DISPLAY=" + server_.display()})));
        // Its list of windows is the last thing it sets up: a window mapped
        // before that may never be managed (and the window library would
        // wait for it for ever).
        for (int i = 0; i < 100; ++i) {
            const CommandResult root =
                runXClient(server_.display(), {"xprop", "-root", "_NET_CLIENT_LIST"});
            if (root.out.find("window id") != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "openbox did not start";
    }

    XServer server_;
    Child manager_;
    bool windowManager_ = false;
    bool accelerated_ = false;  // drawn by the renderer rather than into the window's pixels
    std::optional<ScopedEnv> display_, wayland_, videoDriver_, acceleration_;
    std::unique_ptr<host::Frontend> window_;
    std::string windowId_;
};

TEST_F(SdlWindowTest, KeysArriveAsDosCodesOnce) {
    struct Case {
        std::vector<std::string> xdotool;
        Codes expected;
    } cases[] = {
        {{"type", "aZ1 !"}, {'a', 'Z', '1', ' ', '!'}},
        {{"key", "Return", "KP_Enter", "Escape", "BackSpace", "Tab"}, {13, 13, 27, 8, 9}},
        {{"key", "ctrl+c", "ctrl+a", "ctrl+z"}, {3, 1, 26}},
        {{"key", "F1", "F10", "F11", "F12"}, {0, 0x3B, 0, 0x44, 0, 0x85, 0, 0x86}},
        {{"key", "Home", "Up", "Prior", "Left", "Right", "End", "Down", "Next", "Insert", "Delete"},
         {0, 0x47, 0, 0x48, 0, 0x49, 0, 0x4B, 0, 0x4D,
          0, 0x4F, 0, 0x50, 0, 0x51, 0, 0x52, 0, 0x53}},
        {{"key", "KP_Home", "KP_Down"}, {0, 0x47, 0, 0x50}},
        // With NumLock on the keypad types digits (KP_Home is the key that
        // shows 7).
        {{"key", "Num_Lock", "KP_Home", "KP_Insert", "Num_Lock"}, {'7', '0'}},
        // Shift+keypad under this server's keymap moves the cursor.
        {{"key", "shift+KP_Home"}, {0, 0x47}},
        {{"key", "Num_Lock", "KP_7", "Num_Lock"}, {'7'}},
        {{"keydown", "alt", "key", "KP_1", "KP_3", "KP_0", "keyup", "alt"}, {130}},
        {{"keydown", "alt", "key", "KP_End", "KP_Home", "keyup", "alt"}, {17}},
        {{"keydown", "alt", "key", "Num_Lock", "KP_6", "KP_5", "Num_Lock", "keyup", "alt"}, {65}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.xdotool) what += a + " ";
        EXPECT_EQ(typeAndCollect(c.xdotool, c.expected.size()), c.expected) << what;
    }
}

TEST_F(SdlWindowTest, PrintableKeysFollowTheKeyboardLayout) {
    ASSERT_EQ(runXClient(server_.display(), {"setxkbmap", "-layout", "fr"}).status, 0);
    Codes keys;
    pump(keys, 300);  // the window learns the new layout
    struct Case {
        std::vector<std::string> xdotool;
        Codes expected;
    } cases[] = {
        {{"type",
          "\xC3\xA9"
          "aq"},
         {130, 'a', 'q'}},  // the unshifted 2 key gives e acute
        {{"key", "ctrl+a"}, {1}},
        {{"key", "shift+eacute"}, {'2'}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.xdotool) what += a + " ";
        EXPECT_EQ(typeAndCollect(c.xdotool, c.expected.size()), c.expected) << what;
    }
}

// Alt+Enter (or Alt with the keypad's Enter) is no key for the program: it
// makes the window fill the screen, and back.
TEST_F(SdlWindowTest, AltEnterTogglesFullScreenWithoutAKey) {
    auto size = [this] {
        RgbImage image = shot("alt-enter");
        return std::pair(image.width, image.height);
    };
    const auto windowed = size();
    EXPECT_EQ(typeAndCollect({"key", "alt+Return"}, 0), Codes{});
    EXPECT_EQ(size(), std::pair(1280, 1024)) << "the test server's screen";
    EXPECT_EQ(typeAndCollect({"key", "alt+KP_Enter"}, 0), Codes{});
    EXPECT_EQ(size(), windowed);
}

// Full screen and back give the right picture: the colour bands spread over
// the 4:3 area of whatever the window is, checked at the centre of each band.
void expectBandsFill(const RgbImage& shot, const char* what) {
    ASSERT_GT(shot.width, 0) << what;
    for (int band = 0; band < 16; ++band) {
        const auto [x, y] = windowPoint(band * 40 + 20, 175, 640, 350, shot.width, shot.height);
        EXPECT_EQ(shot.at(x, y), paletteRgb(band))
            << what << ": band " << band << " in a " << shot.width << " x " << shot.height
            << " window";
    }
}

// With a window manager and without one (a bare X server, a kiosk).
class SdlWindowFullScreen : public SdlWindowTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        windowManager_ = GetParam();
        SdlWindowTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Managers, SdlWindowFullScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowManager" : "BareServer";
                         });

TEST_P(SdlWindowFullScreen, FullScreenAndBackShowTheWholePicture) {
    Codes keys;
    expectBandsFill(shot("fullscreen-before"), "before");
    EXPECT_EQ(typeAndCollect({"key", "alt+Return"}, 0), Codes{});
    window_->present(colourBands());
    pump(keys, 500);
    const RgbImage on = shot("fullscreen-on");
    EXPECT_EQ(on.width, 1280) << "the window fills the test server's screen";
    EXPECT_EQ(on.height, 1024);
    expectBandsFill(on, "full screen");
    EXPECT_EQ(typeAndCollect({"key", "alt+Return"}, 0), Codes{});
    window_->present(colourBands());
    pump(keys, 500);
    expectBandsFill(shot("fullscreen-off"), "back");
}

// The picture drawn into the window's own pixels, and by the renderer.
class SdlWindowPicture : public SdlWindowTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        accelerated_ = GetParam();
        SdlWindowTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Drawing, SdlWindowPicture, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Renderer" : "WindowPixels";
                         });

TEST_P(SdlWindowPicture, ShowsTheImageInPaletteColoursInA4To3Area) {
    // A wide window: black bars left and right of the 4:3 area.
    ASSERT_EQ(xdotool({"windowsize", "--sync", windowId_, "1000", "600"}), 0);
    Codes keys;
    pump(keys, 300);
    RgbImage image = shot("sdl-window-colour-bands");
    ASSERT_EQ(image.width, 1000);
    ASSERT_EQ(image.height, 600);
    const int areaLeft = (1000 - 800) / 2;
    for (int y : {0, 300, 599}) {
        EXPECT_EQ(image.at(areaLeft - 1, y), Rgb{}) << "left bar, row " << y;
        EXPECT_EQ(image.at(1000 - areaLeft, y), Rgb{}) << "right bar, row " << y;
    }
    for (int colour = 0; colour < 16; ++colour)
        for (int y : {0, 175, 349}) {
            auto [wx, wy] = windowPoint(colour * 40 + 20, y, 640, 350, 1000, 600);
            EXPECT_EQ(image.at(wx, wy), paletteRgb(colour)) << "colour " << colour << " row " << y;
        }
    // Each band, 40 pixels wide, fills exactly its share of the 800 pixel area.
    for (int colour = 1; colour < 16; ++colour) {
        int x = areaLeft + colour * 50;
        EXPECT_EQ(image.at(x + 1, 300), paletteRgb(colour)) << "band start " << colour;
        EXPECT_EQ(image.at(x - 2, 300), paletteRgb(colour - 1)) << "band end " << colour - 1;
    }
}

// Enlarged by 720 / 350, whose row edges fall at 72 different fractions of
// an output pixel, rows of two colours stay crisp: a pixel that straddles
// an edge takes one of a few mixes of the two, not a new one for every
// fraction (free mixing gives dozens).
// Only the window-pixels path mixes in eighths; the renderer filters
// linearly, so this is no test of it.
TEST_F(SdlWindowTest, EdgesMixInFewShades) {
    host::IndexedImage rows{640, 350, std::vector<uint8_t>(640 * 350)};
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) rows.pixels[y * 640 + x] = y % 2 ? 14 : 1;
    window_->present(rows);
    ASSERT_EQ(xdotool({"windowsize", "--sync", windowId_, "960", "720"}), 0);
    Codes keys;
    pump(keys, 300);
    RgbImage image = shot("sdl-window-rows");
    ASSERT_EQ(image.width, 960);
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
    for (int y = 0; y < image.height; ++y) {
        const Rgb c = image.at(480, y);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_LE(colours.size(), 9u) << "the two colours and seven mixes";
}

// The README's pictures (glymshot) are the window's own picture: the
// window at 640 x 480 shows, pixel for pixel, what scalePicture gives for a
// screen of every colour pair's edges in both directions.
TEST_F(SdlWindowTest, ThePicturesArithmeticIsTheWindows) {
    host::IndexedImage screen{640, 350, std::vector<uint8_t>(640 * 350)};
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            screen.pixels[y * 640 + x] = static_cast<uint8_t>((x / 3 + y / 5 * 7) % 16);
    window_->present(screen);
    ASSERT_EQ(xdotool({"windowsize", "--sync", windowId_, "640", "480"}), 0);
    Codes keys;
    pump(keys, 300);
    RgbImage image = shot("sdl-window-picture");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    const std::vector<uint32_t> picture = host::scalePicture(screen, host::egaPalette, 640, 480);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t c = picture[static_cast<size_t>(y) * 640 + x];
            differing +=
                !(image.at(x, y) == Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                        static_cast<uint8_t>(c)});
        }
    EXPECT_EQ(differing, 0);
}

TEST_P(SdlWindowPicture, PresentsANewImageAndKeepsItAcrossExposure) {
    host::IndexedImage image{640, 350, std::vector<uint8_t>(640 * 350, 4)};
    window_->present(image);
    // Covering and uncovering the window makes the server ask for a redraw.
    ASSERT_EQ(xdotool({"windowunmap", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"windowmap", "--sync", windowId_}), 0);
    Codes keys;
    pump(keys, 300);
    RgbImage shown = shot("sdl-window-red");
    ASSERT_GT(shown.width, 0);
    EXPECT_EQ(shown.at(shown.width / 2, shown.height / 2), paletteRgb(4));
}

// The colours a program set (an XBIN's palette in the preview) show in the
// window, and the standard ones again on the same pixels after them.
TEST_P(SdlWindowPicture, ShowsTheColoursTheImageCarries) {
    host::IndexedImage image = colourBands();
    for (int colour = 0; colour < 16; ++colour)
        image.colours[static_cast<size_t>(colour)] = 0x102030u * static_cast<uint32_t>(colour);
    for (bool standard : {false, true}) {
        if (standard) image.colours = host::standardColours;
        window_->present(image);
        Codes keys;
        pump(keys, 300);
        RgbImage shown = shot(standard ? "sdl-window-standard" : "sdl-window-own-colours");
        ASSERT_GT(shown.width, 0);
        for (int colour = 0; colour < 16; ++colour) {
            auto [wx, wy] = windowPoint(colour * 40 + 20, 175, 640, 350, shown.width, shown.height);
            const uint32_t v = image.colours[static_cast<size_t>(colour)];
            EXPECT_EQ(shown.at(wx, wy),
                      (Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                           static_cast<uint8_t>(v)}))
                << "colour " << colour << (standard ? ", standard" : "");
        }
    }
}

// A frame that differs from the last in a few pixels looks exactly as if
// the whole window had been drawn afresh, at window sizes that blend screen
// pixels differently.
TEST_P(SdlWindowPicture, SmallChangesLookLikeAFullRedraw) {
    host::IndexedImage image{640, 350, std::vector<uint8_t>(640 * 350)};
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            image.pixels[y * 640 + x] = static_cast<uint8_t>((x * 7 + y * 13 + x * y) % 16);
    struct Change {
        int x, y, width, height;
        uint8_t colour;
    } changes[] = {
        {160, 336, 8, 14, 15},                        // a text cell
        {0, 0, 1, 1, 14},                             // the corners
        {639, 349, 1, 1, 13},  {320, 175, 1, 1, 12},  // lone pixels
        {321, 175, 1, 1, 0},   {0, 100, 640, 1, 11},  // a whole row
        {500, 0, 1, 350, 10},                         // a whole column
    };
    struct Size {
        int width, height;
    } sizes[] = {{960, 720}, {1000, 600}, {777, 555}};
    ASSERT_EQ(xdotool({"windowmove", "--sync", windowId_, "0", "0"}), 0);
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        ASSERT_EQ(xdotool({"windowsize", "--sync", windowId_, std::to_string(size.width),
                           std::to_string(size.height)}),
                  0);
        Codes keys;
        window_->present(image);
        pump(keys, 300);
        for (const Change& c : changes) {
            for (int y = c.y; y < c.y + c.height; ++y)
                for (int x = c.x; x < c.x + c.width; ++x) image.pixels[y * 640 + x] = c.colour;
            window_->present(image);
            pump(keys, 20);
        }
        pump(keys, 100);
        RgbImage changed = shot("sdl-window-changed");
        ASSERT_EQ(xdotool({"windowunmap", "--sync", windowId_}), 0);
        ASSERT_EQ(xdotool({"windowmap", "--sync", windowId_}), 0);
        pump(keys, 300);
        RgbImage redrawn = shot("sdl-window-redrawn");
        ASSERT_EQ(changed.width, size.width) << name;
        ASSERT_EQ(changed.height, size.height) << name;
        ASSERT_EQ(redrawn.width, size.width) << name;
        ASSERT_EQ(redrawn.height, size.height) << name;
        int differing = 0;
        std::string first;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (!(changed.at(x, y) == redrawn.at(x, y)) && differing++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        EXPECT_EQ(differing, 0) << name << ", first at " << first;
        // Lone pixels blend with their neighbours at some sizes; blocks show
        // their colour.
        for (const Change& c : changes) {
            if (c.width < 2 || c.height < 2) continue;
            auto [wx, wy] = windowPoint(c.x, c.y, 640, 350, size.width, size.height);
            EXPECT_EQ(redrawn.at(wx, wy), paletteRgb(c.colour)) << name << " " << c.x << "," << c.y;
        }
    }
}

// Each click of the close button is one false from pump; the window stays
// usable, so that the program can ask before it ends.
TEST_F(SdlWindowTest, PumpIsFalseOnceForEachCloseRequest) {
    for (int request = 0; request < 2; ++request) {
        ASSERT_TRUE(askWindowToClose(server_.display(), windowId_));
        Codes keys;
        auto deadline = Clock::now() + std::chrono::seconds(5);
        bool open = true;
        while (open && Clock::now() < deadline) open = window_->pump(keys, 50);
        EXPECT_FALSE(open) << request;
        EXPECT_TRUE(window_->pump(keys, 0)) << request;
        EXPECT_TRUE(window_->pump(keys, 100)) << request;
    }
}

TEST(SdlWindowWithoutDisplay, IsNullAndLeavesSdlShutDown) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    EXPECT_EQ(host::openSdlWindow("GLYMTEST"), nullptr);
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
