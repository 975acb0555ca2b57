// The adapter behind a front end (a stand-in window), and the loader's Linux
// console route.
#include "platform/host/session/session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/session/screen_dump.h"
#include "platform/program.h"

namespace {

// The tests script the window through typed, idlePumps, closed and closeClicks, and FakeWindow
// records what the session did to it in the other fields. It is a global because the session makes
// the window itself through openWindow, so a test holds no pointer to it.
struct WindowLog {
    int opened = 0;
    int presents = 0;
    host::IndexedImage lastScreen;
    std::vector<int> pumpTimeouts;
    std::deque<uint8_t> typed;  // handed out one per pump
    // Counted down by pumps with a timeout above 0; a pump with timeout 0 hands out a typed key
    // even while idle pumps are left.
    int idlePumps = 0;          // pumps that wait their time out before the typed keys come
    bool closed = false;
    // Looked at before anything else in pump, so a click is reported ahead of the keys still in
    // typed. Unlike closed, it runs out, and later pumps return true again.
    int closeClicks = 0;  // pumps that report one click of the close button each
};

WindowLog windowLog;

class FakeWindow : public host::Frontend {
  public:
    void present(const host::IndexedImage& screen) override {
        ++windowLog.presents;
        windowLog.lastScreen = screen;
    }
    // Each call does one thing: reports a click, waits out an idle pump, hands over one key, or
    // sleeps for the timeout. The sleep makes time pass as in a window without events, so a
    // waiting session does not spin through this one. A false return means the user asked to
    // close.
    bool pump(std::vector<uint8_t>& keys, int timeoutMs) override {
        windowLog.pumpTimeouts.push_back(timeoutMs);
        if (windowLog.closeClicks > 0) {
            --windowLog.closeClicks;
            return false;
        }
        if (windowLog.idlePumps > 0 && timeoutMs > 0) {
            --windowLog.idlePumps;
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        } else if (!windowLog.typed.empty()) {
            keys.push_back(windowLog.typed.front());
            windowLog.typed.pop_front();
        } else if (timeoutMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        }
        return !windowLog.closed;
    }
};

// The factory counts before it decides, so windowLog.opened holds attempts, failed ones included.
// With windowOpens false it returns nullptr, which stands for a machine without a display.
host::SessionConfig windowConfig(bool windowOpens) {
    host::SessionConfig config;
    config.headless = false;
    config.openWindow = [windowOpens]() -> std::unique_ptr<host::Frontend> {
        ++windowLog.opened;
        if (!windowOpens) return nullptr;
        return std::make_unique<FakeWindow>();
    };
    return config;
}

// The death tests call this before EXPECT_EXIT, so that a forked child inherits the name and the
// parent can read the file the child wrote. Called inside the child, it would draw a name the
// parent does not know.
std::filesystem::path uniquePath(const char* stem) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() /
           (std::string(stem) + std::to_string(rd()) + "-" + std::to_string(rd()) + ".png");
}

class WindowSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        windowLog = {};
        host::configureSession(windowConfig(true));
        host::resetAdapter(host::AdapterKind::vga);
        // With a window, readKey has to wait for the next pump when no key is there; a call of
        // this handler means it treated the input as ended.
        host::setKeysExhaustedHandler([] { ADD_FAILURE() << "a window never runs out of keys"; });
    }
    // The handler and the session configuration outlive a test, so both are put back for the tests
    // that follow.
    void TearDown() override {
        host::setKeysExhaustedHandler(nullptr);
        host::configureSession({});
    }
};

TEST_F(WindowSessionTest, TheWindowOpensAtTheFirstVideoCallOnly) {
    testing::internal::CaptureStdout();
    consoleWrite("usage\n");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowLog.opened, 0);
    EXPECT_EQ(host::displayRoute(), host::DisplayRoute::undecided);
    queryDisplayCombination();
    setVideoMode(videoModeEga640x350);
    // Two video calls were made, and the count of 1 shows that they share one window.
    EXPECT_EQ(windowLog.opened, 1);
    EXPECT_EQ(host::displayRoute(), host::DisplayRoute::window);
    EXPECT_EQ(host::adapterKind(), host::AdapterKind::vga);
}

TEST_F(WindowSessionTest, ReadKeyShowsTheScreenAndWaitsForTheWindowsKeys) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    plotPixel(100, 200, 9);
    // An extended key is two bytes, keyExtended and then the scan code, so it takes two readKey
    // calls to fetch.
    windowLog.typed = {keyExtended, scanUp};
    EXPECT_EQ(readKey(), keyExtended);
    EXPECT_EQ(readKey(), scanUp);
    ASSERT_GE(windowLog.presents, 1);
    EXPECT_EQ(windowLog.lastScreen.width, 640);
    // The pixel was plotted without any explicit present; readKey has to show the pending drawing
    // before it waits.
    EXPECT_EQ(windowLog.lastScreen.at(100, 200), 9);
    for (int timeout : windowLog.pumpTimeouts) EXPECT_NE(timeout, 0) << "no spinning while waiting";
}

// A program that takes the window's close as a key reads it as 0 and
// scanClose, behind the keys typed before it, even when the close came while
// it was drawing; the screen is the program's to change. A program that
// does not (the loader, the editor before its key loop) ends at once with
// status 0.
TEST_F(WindowSessionTest, CloseIsAKeyBehindTheKeysTypedBeforeIt) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    setCloseIsKey(true);
    // Drawing until the window is pumped during the work: the first such
    // pump gives a key, the next the close.
    auto drawUntilQueued = [](size_t keys) {
        // The bound keeps the loop finite should drawing never pump the window. The modulo keeps x
        // within 0 to 639.
        for (long plotted = 0; host::keysQueued() < keys && plotted < 200'000'000; ++plotted)
            plotPixel(static_cast<int16_t>(plotted % 640), 20, 9);
    };
    windowLog.typed = {'x'};
    drawUntilQueued(1);
    windowLog.closeClicks = 1;
    // The close adds two entries, keyExtended and scanClose, to the 'x' already queued: 1 + 2 = 3.
    drawUntilQueued(3);
    // Typed after the click, so it must come out behind the close.
    windowLog.typed = {'b'};
    plotPixel(16, 285, 9);
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(readKey(), keyExtended);
    EXPECT_EQ(readKey(), scanClose);
    EXPECT_EQ(readKey(), 'b');
    EXPECT_EQ(windowLog.lastScreen.at(16, 285), 9) << "the platform draws no question";
    // TearDown makes no setCloseIsKey call, so the setting is put back here.
    setCloseIsKey(false);
}

TEST(WindowSessionDeathTest, CloseEndsAtOnceWhenItIsNoKey) {
    // The second round turns the setting on and off again, which must leave the same behaviour as
    // never having turned it on.
    for (const bool wasKey : {false, true}) {
        // The click is reported before 'y' is handed out, so a session that carried on after the
        // close would return 'y' from readKey and reach _Exit(8), which fails the expected status
        // 0.
        EXPECT_EXIT(
            {
                windowLog = {};
                host::configureSession(windowConfig(true));
                host::resetAdapter(host::AdapterKind::vga);
                setVideoMode(videoModeEga640x350);
                setCloseIsKey(wasKey);
                setCloseIsKey(false);
                windowLog.closeClicks = 1;
                windowLog.typed = {'y'};
                readKey();
                std::_Exit(8);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST_F(WindowSessionTest, KeyWaitingWaitsBrieflyForAKeyAndLeavesItQueued) {
    setVideoMode(videoModeEga640x350);
    EXPECT_FALSE(keyWaiting());
    ASSERT_EQ(windowLog.pumpTimeouts.size(), 1u);
    // The lower bound keeps a program that polls keyWaiting in a loop from using up the processor;
    // the upper one keeps such a loop from feeling stuck.
    EXPECT_GE(windowLog.pumpTimeouts[0], 100);
    EXPECT_LE(windowLog.pumpTimeouts[0], 500);
    windowLog.typed = {'n'};
    EXPECT_TRUE(keyWaiting());
    // keyWaiting moved 'n' from the window into the session's queue, and readKey below still finds
    // it there.
    EXPECT_EQ(host::keysQueued(), 1u);
    EXPECT_EQ(readKey(), 'n');
}

TEST_F(WindowSessionTest, KeysTypedDuringAPauseStayQueued) {
    setVideoMode(videoModeEga640x350);
    // FakeWindow hands out one key per pump, so both are queued after the pause only if
    // sleepSeconds pumped at least twice.
    windowLog.typed = {'a', keyEnter};
    sleepSeconds(1);
    EXPECT_GE(windowLog.presents, 1);
    EXPECT_EQ(host::keysQueued(), 2u);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), keyEnter);
}

TEST_F(WindowSessionTest, LongDrawingPresentsAtFrameRateNotPerPixel) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    // Presents made while the mode was set do not count towards the rate checked below.
    windowLog.presents = 0;
    long plotted = 0;
    // Draw until the window has been pumped once during the work.
    while (windowLog.pumpTimeouts.empty() && plotted < 200'000'000) {
        // Fills the page row by row and starts again at the top after 640 * 350 = 224,000 pixels,
        // so the coordinates stay on the screen however long the loop runs.
        plotPixel(static_cast<int16_t>(plotted % 640), static_cast<int16_t>(plotted / 640 % 350),
                  static_cast<uint8_t>(plotted % 16));
        ++plotted;
    }
    // Fails when the loop ended at its bound and not at a pump.
    ASSERT_FALSE(windowLog.pumpTimeouts.empty()) << "the window is kept responsive";
    EXPECT_EQ(windowLog.pumpTimeouts[0], 0) << "pumping during work does not wait";
    EXPECT_GE(windowLog.presents, 1);
    // Asks for more than 1000 plotted pixels per present: 2 presents need at least 2001 pixels.
    EXPECT_LT(windowLog.presents * 1000L, plotted);
}

// After a wait longer than a frame, the redraw a key starts is shown once,
// whole, when the program waits again: never its first part alone.
TEST_F(WindowSessionTest, ARedrawAfterAWaitIsPresentedWhole) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    // The first waiting pump sleeps out its timeout before Enter is handed over, so the last
    // present is already old when the redraw begins. That is the moment when a session going by
    // elapsed time alone would show a part of it.
    windowLog.idlePumps = 1;
    windowLog.typed = {keyEnter, keyEsc};
    EXPECT_EQ(readKey(), keyEnter);
    const int presentsBefore = windowLog.presents;
    // Several thousand operations: the platform looks at the clock meanwhile.
    for (int y = 0; y < 100; ++y)
        for (int16_t x = 0; x < 640; x = static_cast<int16_t>(x + 8))
            plotGlyphRow(x, static_cast<int16_t>(y), 0xA5, 14, 1);
    EXPECT_EQ(windowLog.presents, presentsBefore) << "a half-drawn frame was shown";
    EXPECT_EQ(readKey(), keyEsc);
    EXPECT_EQ(windowLog.presents, presentsBefore + 1);
    // Both pixels lie in the last row drawn, which proves the frame complete. 0xA5 is 10100101: x
    // = 638 is the seventh pixel of the glyph row at 632, a 0 bit in background 1, and x = 0 is a
    // 1 bit in foreground 14.
    EXPECT_EQ(windowLog.lastScreen.at(638, 99), 1);
    EXPECT_EQ(windowLog.lastScreen.at(0, 99), 14);
}

TEST(WindowSessionDeathTest, ClosingTheWindowEndsWithStatusZeroAndWritesTheScreen) {
    const auto png = uniquePath("glym-session-");
    EXPECT_EXIT(
        {
            windowLog = {};
            host::SessionConfig config = windowConfig(true);
            config.screenPath = png.string();
            host::configureSession(config);
            host::resetAdapter(host::AdapterKind::vga);
            host::installExitHooks();
            setVideoMode(videoModeEga640x350);
            setCursor(0, 0, 0);
            writeCharAttr(0xDB, 14, 0);
            windowLog.closed = true;
            readKey();
            std::_Exit(8);
        },
        testing::ExitedWithCode(0), "");
    host::IndexedImage screen;
    ASSERT_TRUE(host::readScreenPng(png.c_str(), &screen));
    // 0xDB is the full block of code page 437, so the corner pixel of its cell has the character's
    // colour, 14.
    EXPECT_EQ(screen.at(0, 0), 14);
    std::filesystem::remove(png);
}

// However the program ends, the displayed screen is written first.
TEST(WindowSessionDeathTest, EveryEndWritesTheScreen) {
    const struct {
        int sig;  // 0: the program calls exit
        // KilledBySignal accepts a process that died of the signal itself, not one that exited
        // with a code, so the signal must still take its effect after the screen is written.
        std::function<bool(int)> status;
    } cases[] = {
        {0, testing::ExitedWithCode(5)},
        {SIGTERM, testing::KilledBySignal(SIGTERM)},
        {SIGHUP, testing::KilledBySignal(SIGHUP)},
        // The loader never ignores the interrupt key: Ctrl-C in its terminal ends it.
        {SIGINT, testing::KilledBySignal(SIGINT)},
    };
    for (const auto& c : cases) {
        // A new name for each case, so a file from an earlier case cannot pass for this one's.
        const auto png = uniquePath("glym-end-");
        EXPECT_EXIT(
            {
                // Started as from an interactive shell, whatever the test runner ignores.
                for (int sig : {SIGTERM, SIGHUP, SIGINT}) signal(sig, SIG_DFL);
                windowLog = {};
                host::SessionConfig config = windowConfig(true);
                config.screenPath = png.string();
                host::configureSession(config);
                host::resetAdapter(host::AdapterKind::vga);
                host::installExitHooks();
                setVideoMode(videoModeEga640x350);
                setDisplayPage(1);
                plotPixel(3, 4, 11);
                if (c.sig == 0) std::exit(5);
                // The signal comes in while the program waits for a key.
                raise(c.sig);
                readKey();
                std::_Exit(8);
            },
            c.status, "");
        host::IndexedImage screen;
        ASSERT_TRUE(host::readScreenPng(png.c_str(), &screen));
        // Plotted just before the end, so the file must hold the latest drawing and not an earlier
        // frame.
        EXPECT_EQ(screen.at(3, 4), 11);
        std::filesystem::remove(png);
    }
}

TEST(InterruptKeyDeathTest, StaysIgnoredAfterTheWindowOpens) {
    EXPECT_EXIT(
        {
            host::SessionConfig config;
            config.headless = false;
            // A window library that takes SIGINT for itself.
            config.openWindow = []() -> std::unique_ptr<host::Frontend> {
                // With the default action left in place, the second raise would kill the process
                // before _Exit(4). The first raise, made before the window opens, checks
                // ignoreInterruptKey by itself.
                signal(SIGINT, SIG_DFL);
                return std::make_unique<FakeWindow>();
            };
            host::configureSession(config);
            ignoreInterruptKey();
            raise(SIGINT);
            setVideoMode(videoModeEga640x350);
            raise(SIGINT);
            std::_Exit(4);
        },
        testing::ExitedWithCode(4), "");
}

// A program started with a signal ignored (nohup, a background job of a
// shell) keeps it ignored, also after the window opens.
TEST(SignalDeathTest, SignalsIgnoredAtStartStayIgnored) {
    // SIG_IGN is set before installExitHooks, as it would be inherited at program start; the hooks
    // have to respect what they find there.
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                signal(sig, SIG_IGN);
                windowLog = {};
                host::configureSession(windowConfig(true));
                host::resetAdapter(host::AdapterKind::vga);
                host::installExitHooks();
                setVideoMode(videoModeEga640x350);
                raise(sig);
                // Would end the program if the signal had been taken.
                host::serviceSignals();
                std::_Exit(6);
            },
            testing::ExitedWithCode(6), "")
            << "signal " << sig;
    }
}

TEST(NoDisplayTest, TheEditorFindsNoAdapter) {
    windowLog = {};
    host::configureSession(windowConfig(false));
    host::resetAdapter(host::AdapterKind::vga);
    DisplayCombination dcc = queryDisplayCombination();
    EgaInfo ega = queryEgaInfo();
    // Two queries make one attempt: the failed opening is remembered and not tried again.
    EXPECT_EQ(windowLog.opened, 1);
    EXPECT_NE(dcc.al, displayCombinationSupported);
    // The BIOS call answers in the register that carried the request, so bl coming back unchanged
    // tells the program that no EGA answered, although the adapter was reset to VGA above.
    EXPECT_EQ(ega.bl, egaInfoRequest);
    host::configureSession({});
}

// Neither route is left, so setVideoMode itself must end the program. The text is matched against
// the child's standard error.
TEST(NoDisplayDeathTest, TheLoaderHasNowhereToInstallTheFont) {
    EXPECT_EXIT(
        {
            host::SessionConfig config = windowConfig(false);
            config.loader = true;
            config.programName = "glymload";
            config.stdoutIsConsole = [] { return false; };
            host::configureSession(config);
            setVideoMode(videoModeText80x25);
            std::_Exit(8);
        },
        testing::ExitedWithCode(1),
        "glymload: nowhere to install the font: standard output is not a Linux console and no "
        "window can be opened");
}

// The hooks from consoleConfig record here what they were called with; fails is the one field a
// test sets, to make the font load be refused.
struct ConsoleLog {
    int clears = 0;
    std::vector<uint8_t> table;
    int count = 0;
    int height = 0;
    bool fails = false;
};

ConsoleLog consoleLog;

// Starts from a configuration whose window would open, so that windowLog.opened staying 0 shows
// the console was preferred.
host::SessionConfig consoleConfig() {
    host::SessionConfig config = windowConfig(true);
    config.loader = true;
    config.programName = "glymload";
    config.stdoutIsConsole = [] { return true; };
    config.clearConsole = [] { ++consoleLog.clears; };
    config.loadConsoleFont = [](const uint8_t* table, int count, int height) -> host::Failure {
        // One byte per glyph row, count * height in all: 256 glyphs of 14 rows are 3584 bytes.
        // They are copied so that the test can compare them after the call.
        consoleLog.table.assign(table, table + count * height);
        consoleLog.count = count;
        consoleLog.height = height;
        if (!consoleLog.fails) return std::nullopt;
        return host::Error{"cannot load the font into this console", "operation not permitted", ""};
    };
    return config;
}

TEST(VirtualConsoleTest, TheLoaderInstallsIntoTheConsole) {
    windowLog = {};
    consoleLog = {};
    host::configureSession(consoleConfig());
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeText80x25);
    // On this route setting the text mode comes down to one clearing of the console.
    EXPECT_EQ(consoleLog.clears, 1);
    EXPECT_EQ(windowLog.opened, 0) << "no window on a console";
    std::vector<uint8_t> table(256 * 14);
    // The values repeat only after 256 bytes, as 7 and 256 share no factor, so a shifted or
    // shortened table would not compare equal. Entry 37 is 259, cut to 3.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7);
    loadUserFont(table.data(), 256, 0, 0, 14);
    EXPECT_EQ(consoleLog.count, 256);
    EXPECT_EQ(consoleLog.height, 14);
    EXPECT_EQ(consoleLog.table, table);
    testing::internal::CaptureStdout();
    consoleWrite("GLYMLOAD\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GLYMLOAD\n");
    host::configureSession({});
}

// The mode is set without trouble, and the refusal comes from loadUserFont. The expected text is
// the program name, the error's message and its reason, joined by colons.
TEST(VirtualConsoleDeathTest, AFontTheConsoleRefusesEndsWithStatusOne) {
    EXPECT_EXIT(
        {
            consoleLog = {};
            consoleLog.fails = true;
            host::configureSession(consoleConfig());
            setVideoMode(videoModeText80x25);
            std::vector<uint8_t> table(256 * 8);
            loadUserFont(table.data(), 256, 0, 0, 8);
            std::_Exit(8);
        },
        testing::ExitedWithCode(1),
        "glymload: cannot load the font into this console: operation not permitted");
}

}  // namespace
