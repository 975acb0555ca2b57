// The key queue behind readKey and keyWaiting, without a window, and the
// headless end when the keys run out.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/session/screen_dump.h"
#include "platform/host/session/session.h"

namespace {

// The key queue, the session settings and the handler are global, so they are set afresh around
// each test. The handler here just counts its calls, which shows whether a read found the queue
// empty.
class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::configureSession({});
        host::resetAdapter(host::AdapterKind::vga);
        // The lambda holds a pointer to this fixture, so TearDown must remove it before the
        // fixture is destroyed.
        host::setKeysExhaustedHandler([this] { ++exhausted; });
    }
    void TearDown() override {
        // A null handler brings back the default one, which ends the process in a headless run.
        host::setKeysExhaustedHandler(nullptr);
        host::configureSession({});
    }
    int exhausted = 0;
};

TEST_F(KeyboardTest, ReadKeyGivesTheQueuedCodesInOrder) {
    // An extended key is pushed as two codes, keyExtended and then the scan code, and readKey
    // gives them back in two separate calls.
    host::pushKeys({keyEnter, keyExtended, scanF1, keyCtrlC, keyExtended, scanDown, 130});
    host::pushKey(keyEsc);
    std::vector<uint8_t> got;
    while (host::keysQueued() > 0) got.push_back(readKey());
    EXPECT_EQ(got, (std::vector<uint8_t>{13, 0, 0x3B, 3, 0, 0x50, 130, 27}));
    // The loop stops on keysQueued before it reads from an empty queue, so the handler must not
    // have run.
    EXPECT_EQ(exhausted, 0);
}

TEST_F(KeyboardTest, KeyWaitingTakesNothingFromTheQueue) {
    host::pushKey('a');
    EXPECT_TRUE(keyWaiting());
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(host::keysQueued(), 1u);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(exhausted, 0);
}

TEST_F(KeyboardTest, AnEmptyQueueCallsTheKeysExhaustedHandler) {
    // Merely asking for a key on an empty queue calls the handler. The counting handler supplies
    // none, so the answer is false.
    EXPECT_FALSE(keyWaiting());
    EXPECT_EQ(exhausted, 1);
    // A handler may supply keys: readKey then gives them.
    host::setKeysExhaustedHandler([] { host::pushKey('q'); });
    EXPECT_EQ(readKey(), 'q');
}

TEST_F(KeyboardTest, ModeSetKeepsTheQueueAndResetEmptiesIt) {
    host::pushKey('x');
    setVideoMode(videoModeEga640x350);
    EXPECT_EQ(host::keysQueued(), 1u);
    // Resetting the adapter also empties the key queue, and SetUp relies on this to start each
    // test without leftover keys.
    host::resetAdapter(host::AdapterKind::vga);
    EXPECT_EQ(host::keysQueued(), 0u);
}

// Only makes up a name and creates no file, so a file found there later was written by the test.
std::filesystem::path uniquePng() {
    std::random_device rd;
    return std::filesystem::temp_directory_path() /
           ("glym-keyboard-" + std::to_string(rd()) + "-" + std::to_string(rd()) + ".png");
}

// The real default: the screen dump is written and the process ends with status 3.
TEST(KeysExhaustedDeathTest, HeadlessDefaultWritesTheScreenAndExitsWithThree) {
    const auto png = uniquePng();
    // Both ways of running out of keys are tried: reading one, and asking whether one is waiting.
    const struct { bool readsKey; } cases[] = {{true}, {false}};
    for (auto c : cases) {
        // Without this, the dump of the first pass could satisfy the checks of the second.
        std::filesystem::remove(png);
        // The statement runs in a child process, and its status tells what happened: 9 if the
        // queued key did not come back, 8 if the call on the empty queue returned, and 3 if the
        // default handler ended the process.
        EXPECT_EXIT(
            {
                host::SessionConfig config;
                config.screenPath = png.string();
                host::configureSession(config);
                host::resetAdapter(host::AdapterKind::vga);
                host::setKeysExhaustedHandler(nullptr);
                setVideoMode(videoModeEga640x350);
                setDisplayPage(1);
                plotPixel(7, 9, 12);
                host::pushKey('k');
                if (readKey() != 'k') std::_Exit(9);
                if (c.readsKey)
                    readKey();
                else
                    keyWaiting();
                std::_Exit(8);
            },
            testing::ExitedWithCode(3), "");
        // The parent reads the file that the child left behind. The image holds colour indexes, so
        // the plotted 12 can be compared directly.
        host::IndexedImage screen;
        ASSERT_TRUE(host::readScreenPng(png.c_str(), &screen));
        EXPECT_EQ(screen.width, 640);
        EXPECT_EQ(screen.height, 350);
        EXPECT_EQ(screen.at(7, 9), 12);
    }
    std::filesystem::remove(png);
}

}  // namespace
