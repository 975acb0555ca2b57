// The virtual console font install, with stand-ins for the console's system
// calls so that no real console is touched.
#include "platform/host/linux_console/linux_console.h"

#include <gtest/gtest.h>
#include <linux/kd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/linux_console/linux_console_testing.h"
#include "platform/host/session/session.h"
#include "platform/program.h"

namespace {

// The tests set the switches before a call; the fakes read them and fill in the rest. Assigning a
// fresh Recorded in the middle of a test turns the switches back to success and drops what was
// seen before.
struct Recorded {
    bool terminal = true;
    int kbTypeErrno = 0;  // 0: KDGKBTYPE answers
    int fontOpErrno = 0;  // 0: KDFONTOP succeeds
    int unimapErrno = 0;  // 0: PIO_UNIMAP succeeds
    std::vector<unipair> unimap;
    std::vector<unsigned long> requests;
    std::vector<int> descriptors;
    // A shallow copy: its data pointer still refers to the caller's buffer, which may be gone once
    // the load returns. Read the glyphs from fontData instead.
    console_font_op fontOp{};
    std::vector<unsigned char> fontData;  // copied at the call, as the kernel does
    std::string written;
    std::vector<std::string> events;  // "write", "font", "clear map", "map", in call order
};
Recorded rec;

int fakeIsTerminal(int) {
    return rec.terminal ? 1 : 0;
}

int fakeIoctl(int fd, unsigned long request, void* argument) {
    rec.requests.push_back(request);
    rec.descriptors.push_back(fd);
    if (request == KDGKBTYPE) {
        if (rec.kbTypeErrno != 0) {
            errno = rec.kbTypeErrno;
            return -1;
        }
        *static_cast<unsigned char*>(argument) = KB_101;
        return 0;
    }
    if (request == KDFONTOP) {
        rec.events.push_back("font");
        rec.fontOp = *static_cast<console_font_op*>(argument);
        // The copy reads charcount full slots of 32 rows, 8192 bytes for 256 glyphs, whatever the
        // glyph height, so the caller's buffer must hold the padding too.
        rec.fontData.assign(rec.fontOp.data,
                            rec.fontOp.data + rec.fontOp.charcount * host::consoleGlyphSlotRows);
        if (rec.fontOpErrno != 0) {
            errno = rec.fontOpErrno;
            return -1;
        }
        return 0;
    }
    if (request == PIO_UNIMAPCLR) {
        rec.events.push_back("clear map");
        return 0;
    }
    if (request == PIO_UNIMAP) {
        rec.events.push_back("map");
        const auto* map = static_cast<unimapdesc*>(argument);
        rec.unimap.assign(map->entries, map->entries + map->entry_ct);
        if (rec.unimapErrno != 0) {
            errno = rec.unimapErrno;
            return -1;
        }
        return 0;
    }
    errno = ENOTTY;
    return -1;
}

// The glyph the recorded map shows `character` with, or -1.
int mappedGlyph(unsigned short character) {
    for (const unipair& p : rec.unimap)
        if (p.unicode == character) return p.fontpos;
    return -1;
}

// A single byte is taken whole, because half of it would be 0 and a caller that loops until done
// would not end. The 11 bytes of the clear sequence, offered at once, go as 5, 3, 1, 1 and 1.
ssize_t fakeWrite(int fd, const void* data, size_t size) {
    rec.descriptors.push_back(fd);
    rec.events.push_back("write");
    // Half at a time, so that a caller that ignores short writes loses text.
    size_t taken = size > 1 ? size / 2 : size;
    rec.written.append(static_cast<const char*>(data), taken);
    return static_cast<ssize_t>(taken);
}

class LinuxConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rec = Recorded{};
        // The call hands back the table that was in force. TearDown restores it, so that tests
        // without this fixture do not run on the fakes.
        saved_ = host::setConsoleCalls({fakeIsTerminal, fakeIoctl, fakeWrite});
    }
    void TearDown() override { host::setConsoleCalls(saved_); }

  private:
    host::ConsoleCalls saved_{};
};

// Glyph c, row r: distinct for every glyph and row, never zero.
std::vector<uint8_t> makeTable(int height) {
    std::vector<uint8_t> table(256 * static_cast<size_t>(height));
    // Glyph 2, row 3 at height 14 is byte 2 * 14 + 3 = 31 and holds 2 * 7 + 3 * 37 = 125. The low
    // bit is forced on so that no data byte can be mistaken for the zero padding of a slot.
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < height; ++r)
            table[c * height + r] = static_cast<uint8_t>((c * (2 * r + 1) + r * 37) | 0x01);
    return table;
}

// The console's reason for a refusal into `error`, as the loader's message
// gives it after "cannot load the font into this console: ".
bool loadFont(const uint8_t* table, int count, int height, char* error, size_t size) {
    const host::Failure failed = host::loadVirtualConsoleFont(table, count, height);
    if (failed) std::snprintf(error, size, "%s", failed->reason.c_str());
    return !failed;
}

class ConsoleFontHeight : public LinuxConsoleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConsoleFontHeight, SetsAll256GlyphsInZeroPadded32RowSlots) {
    const int height = GetParam();
    std::vector<uint8_t> table = makeTable(height);
    char error[128] = "";
    ASSERT_TRUE(loadFont(table.data(), 256, height, error, sizeof error)) << error;

    const std::vector<unsigned long> requests = {KDFONTOP, PIO_UNIMAPCLR, PIO_UNIMAP};
    EXPECT_EQ(rec.requests, requests) << "the font, then a fresh code page 437 map";
    EXPECT_EQ(rec.descriptors, std::vector<int>(3, 1));
    EXPECT_EQ(rec.fontOp.op, static_cast<unsigned>(KD_FONT_OP_SET));
    EXPECT_EQ(rec.fontOp.flags, 0u);
    EXPECT_EQ(rec.fontOp.width, 8u);
    EXPECT_EQ(rec.fontOp.height, static_cast<unsigned>(height));
    EXPECT_EQ(rec.fontOp.charcount, 256u);
    ASSERT_EQ(rec.fontData.size(), 256u * 32);
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 32; ++r)
            ASSERT_EQ(rec.fontData[c * 32 + r], r < height ? table[c * height + r] : 0)
                << "glyph " << c << " row " << r;
}

// 1 and 32 are the ends of the accepted range, and 32 leaves no padding in a slot.
INSTANTIATE_TEST_SUITE_P(Heights, ConsoleFontHeight, ::testing::Values(1, 8, 14, 16, 32));

TEST_F(LinuxConsoleTest, TheMapShowsEachCharacterWithItsCodePage437Glyph) {
    std::vector<uint8_t> table = makeTable(16);
    char error[128] = "";
    ASSERT_TRUE(loadFont(table.data(), 256, 16, error, sizeof error)) << error;
    struct Pair {
        unsigned short character;
        int glyph;
    };
    for (Pair p : {Pair{'A', 0x41}, Pair{0x263A, 0x01}, Pair{0x2302, 0x7F}, Pair{0x00C7, 0x80},
                   Pair{0x2500, 0xC4}, Pair{0x00DF, 0xE1}, Pair{0x03B2, 0xE1}, Pair{0x00A0, 0xFF},
                   Pair{0x20AC, -1}})
        EXPECT_EQ(mappedGlyph(p.character), p.glyph) << std::hex << p.character;

    rec = Recorded{};
    rec.unimapErrno = EPERM;
    EXPECT_FALSE(loadFont(table.data(), 256, 16, error, sizeof error));
    EXPECT_EQ(std::string(error),
              std::string("cannot set its Unicode map: ") + std::strerror(EPERM));
}

TEST_F(LinuxConsoleTest, KernelRefusalGivesItsReason) {
    std::vector<uint8_t> table = makeTable(16);
    for (int code : {EPERM, ENOTTY, EINVAL}) {
        rec.fontOpErrno = code;
        char error[128] = "";
        EXPECT_FALSE(loadFont(table.data(), 256, 16, error, sizeof error));
        EXPECT_STREQ(error, std::strerror(code));
    }
}

TEST_F(LinuxConsoleTest, HeightsAndCountsTheConsoleCannotTakeAreRefusedUnasked) {
    std::vector<uint8_t> table = makeTable(33);
    struct Case {
        int count;
        int height;
    };
    for (Case c : {Case{256, 0}, Case{256, 33}, Case{256, -1}, Case{0, 16}, Case{513, 8}}) {
        char error[128] = "";
        EXPECT_FALSE(loadFont(table.data(), c.count, c.height, error, sizeof error))
            << c.count << " x " << c.height;
        EXPECT_NE(error[0], '\0');
    }
    EXPECT_TRUE(rec.requests.empty());
}

TEST_F(LinuxConsoleTest, VirtualConsoleIsATerminalThatAnswersKeyboardType) {
    EXPECT_TRUE(host::stdoutIsVirtualConsole());
    EXPECT_EQ(rec.requests, std::vector<unsigned long>{KDGKBTYPE});
    EXPECT_EQ(rec.descriptors, std::vector<int>{1});

    rec = Recorded{};
    rec.kbTypeErrno = ENOTTY;  // a pseudo terminal or a serial line
    EXPECT_FALSE(host::stdoutIsVirtualConsole());

    // The keyboard query would succeed with this record, so the refusal can come only from the
    // terminal check.
    rec = Recorded{};
    rec.terminal = false;  // a pipe or a file
    EXPECT_FALSE(host::stdoutIsVirtualConsole());
}

TEST_F(LinuxConsoleTest, ClearResetsAttributesHomesAndErasesOnStandardOutput) {
    host::clearVirtualConsole();
    // fakeWrite takes half of a longer text, so this matches only if the function goes on with the
    // rest after a short write.
    EXPECT_EQ(rec.written, "\033[0m\033[H\033[2J");
    for (int fd : rec.descriptors) EXPECT_EQ(fd, 1);
}

// The loader run in-process with standard output taken for a virtual console:
// the file's glyphs reach KDFONTOP through the platform's console route.
class LoaderOnVirtualConsole : public LinuxConsoleTest {
  protected:
    void SetUp() override {
        // The fakes go in before the session is configured, so the real host functions named below
        // end in fakeIoctl and fakeWrite.
        LinuxConsoleTest::SetUp();
        char pattern[] = "/tmp/glymload-console-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        host::SessionConfig config;
        config.headless = false;
        config.loader = true;
        config.programName = "glymload";
        config.stdoutIsConsole = host::stdoutIsVirtualConsole;
        config.clearConsole = host::clearVirtualConsole;
        config.loadConsoleFont = host::loadVirtualConsoleFont;
        config.setConsoleMap = host::setVirtualConsoleMap;
        host::configureSession(std::move(config));
    }
    void TearDown() override {
        // A default configuration replaces this one so that the loader's settings do not carry
        // over; the base class then undoes its part last, in reverse order of SetUp.
        host::configureSession(host::SessionConfig{});
        std::filesystem::remove_all(dir_);
        LinuxConsoleTest::TearDown();
    }

    // A file of `height` rows a glyph (the table of makeTable) and 77 odd bytes.
    std::string writeFont(int height) {
        // At height 14 the file has 49 + 3584 + 77 = 3710 bytes. The 77 odd bytes are fewer than
        // the 256 that one more row of each glyph would take, so they must not change the height.
        std::string bytes(49, '\x1A');
        std::vector<uint8_t> table = makeTable(height);
        bytes.append(table.begin(), table.end());
        bytes.append(77, '\xEE');
        std::string name = (dir_ / "font.fnt").string();
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the loader opens it.
        std::ofstream(name, std::ios::binary) << bytes;
        return name;
    }

    int run(std::string name) {
        std::string program = "glymload";
        char* argv[] = {program.data(), name.data(), nullptr};
        return programMain(2, argv);
    }

    std::filesystem::path dir_;
};

TEST_F(LoaderOnVirtualConsole, ClearsThenSetsTheFileFontThenReports) {
    std::string name = writeFont(14);
    // Two outputs are kept apart: the loader's report is captured here, while the clear sequence
    // goes through fakeWrite into rec.written.
    testing::internal::CaptureStdout();
    int status = run(name);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;

    std::vector<uint8_t> table = makeTable(14);
    EXPECT_EQ(rec.fontOp.height, 14u);
    EXPECT_EQ(rec.fontOp.charcount, 256u);
    ASSERT_EQ(rec.fontData.size(), 256u * 32);
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 32; ++r)
            ASSERT_EQ(rec.fontData[c * 32 + r], r < 14 ? table[c * 14 + r] : 0)
                << "glyph " << c << " row " << r;
    // The clear is written, completely, before the font goes in.
    const std::vector<std::string> last = {"font", "clear map", "map"};
    ASSERT_GE(rec.events.size(), 3u);
    // Only the tail is compared, as the number of "write" events before it depends on how the
    // clear is split up.
    EXPECT_EQ(std::vector<std::string>(rec.events.end() - 3, rec.events.end()), last);
    EXPECT_EQ(rec.written, "\033[0m\033[H\033[2J");
    EXPECT_EQ(out.rfind("GLYMLOAD ", 0), 0u) << out;
    EXPECT_NE(out.find("\nYour new font is now in effect until a screen MODE command is issued\n"),
              std::string::npos)
        << out;
    // The emulated screen that GLYM_SCREEN writes mirrors the console's.
    EXPECT_EQ(host::textCharHeight(), 14);
    EXPECT_EQ(host::textCell(0, 0).character, 'G');
    EXPECT_EQ(host::textCell(1, 0).character, 'Y');
}

// A console font goes in as the console's own font loader puts it: all 512
// glyphs and the font's Unicode table (sequences and characters past U+FFFF
// the console cannot name); glyph 300 stands for U+2500, which code page 437
// would give to C4h.
TEST_F(LoaderOnVirtualConsole, AConsoleFontGoesInWholeWithItsOwnTable) {
    std::string psf = {'\x72', '\xB5', '\x4A', '\x86'};
    // The header fields are 32-bit numbers, low byte first: 512 becomes 00 02 00 00. The third
    // field, 1, says that a Unicode table follows the glyphs.
    for (uint32_t field : {0u, 32u, 1u, 512u, 8u, 8u, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    // Values wrap at 256: glyph 300, row 1 is 901, stored as 133.
    for (int g = 0; g < 512; ++g)
        for (int r = 0; r < 8; ++r) psf += static_cast<char>(g * 3 + r);
    // A glyph's entry lists its characters in UTF-8 and ends with FFh, which is written even when
    // the list is empty so that later entries stay with their glyphs.
    for (int g = 0; g < 512; ++g) {
        if (g == 300) psf += "\xE2\x94\x80";
        // Glyph 65 has the single character A and then, after FEh, the sequence of A and U+030A.
        // The literal is split because the hex escape would take the following A as another digit.
        if (g == 65)
            psf +=
                "A\xFE"
                "A\xCC\x8A";
        if (g == 400) psf += "\xF0\x9F\x98\x80";  // U+1F600
        psf += '\xFF';
    }
    const std::string name = (dir_ / "whole.psf").string();
    std::ofstream(name, std::ios::binary) << psf;
    testing::internal::CaptureStdout();
    const int status = run(name);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(rec.fontOp.charcount, 512u);
    EXPECT_EQ(rec.fontOp.height, 8u);
    ASSERT_EQ(rec.fontData.size(), 512u * 32);
    EXPECT_EQ(rec.fontData[300 * 32 + 1], static_cast<uint8_t>(300 * 3 + 1));
    EXPECT_EQ(mappedGlyph(0x2500), 300);
    EXPECT_EQ(mappedGlyph('A'), 65);
    EXPECT_EQ(rec.unimap.size(), 2u) << "only the table's own single characters";
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(rec.events.end() - 2, rec.events.end()),
              (std::vector<std::string>{"clear map", "map"}));
}

// A font of more glyphs than the console holds gives it its first 512, with
// the characters of those.
TEST_F(LoaderOnVirtualConsole, AFontOfMoreThan512GlyphsGivesTheConsoleItsFirst512) {
    std::string psf = {'\x72', '\xB5', '\x4A', '\x86'};
    for (uint32_t field : {0u, 32u, 1u, 600u, 8u, 8u, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    psf.append(600 * 8, '\x42');
    for (int g = 0; g < 600; ++g) {
        // Glyph 65 lies within the first 512 and glyph 550 beyond them, so A must reach the map
        // and B must not.
        if (g == 65) psf += "A";
        if (g == 550) psf += "B";
        psf += '\xFF';
    }
    const std::string name = (dir_ / "many.psf").string();
    std::ofstream(name, std::ios::binary) << psf;
    testing::internal::CaptureStdout();
    const int status = run(name);
    // The text is not needed, but the call must be made: it gives standard output back.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rec.fontOp.charcount, 512u);
    EXPECT_EQ(mappedGlyph('A'), 65);
    EXPECT_EQ(mappedGlyph('B'), -1);
}

TEST_F(LoaderOnVirtualConsole, RefusedFontEndsWithTheReasonAndNoSuccessLine) {
    std::string name = writeFont(16);
    // Set before the child process runs the loader, so that the child's fake refuses the font. A
    // run that returned would exit with 0 and so fail the expectation.
    rec.fontOpErrno = EPERM;
    // The success line would come after the font load; the child's stderr
    // shows the reason and its exit status is 1.
    EXPECT_EXIT(
        {
            run(name);
            std::fputs("Your new font is now in effect", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), std::strerror(EPERM));
}

// Uses no fixture, so the real system calls answer here.
TEST(LinuxConsoleReal, PipeOrFileIsNoVirtualConsole) {
    // Under the test runner standard output is never a virtual console.
    if (isatty(1)) GTEST_SKIP() << "standard output is a terminal";
    EXPECT_FALSE(host::stdoutIsVirtualConsole());
}

}  // namespace
