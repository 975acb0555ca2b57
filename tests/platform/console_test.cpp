// DOS console output: drawn at the displayed page's cursor in mode 10h,
// standard output plus the emulated text screen in text mode.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/rom_fonts.h"

namespace {

// Each test starts from a reset VGA adapter, so cursors and pages set by one test do not carry
// over. What was written is read back in two ways: cellMatches checks pixels in graphics mode,
// textRow checks character cells in text mode.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { host::resetAdapter(host::AdapterKind::vga); }

    // Compares an 8x14 cell with the ROM glyph pixel by pixel. Bit 7 of a row byte is the leftmost
    // pixel, so x = 0 tests 0x80 and x = 7 tests 0x01. Unlit pixels must be 0, so remains of an
    // older drawing fail too. Row 20, column 2 starts at x = 16, y = 280.
    static bool cellMatches(int page, int row, int column, uint8_t character, uint8_t colour) {
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                bool lit = host::romFont8x14[character * 14 + y] & (0x80 >> x);
                if (host::pagePixel(page, column * 8 + x, row * 14 + y) != (lit ? colour : 0))
                    return false;
            }
        return true;
    }

    static std::string textRow(int row, int from, int count) {
        std::string s;
        for (int c = from; c < from + count; ++c)
            s += static_cast<char>(host::textCell(row, c).character);
        return s;
    }
};

TEST_F(ConsoleTest, GraphicsModeWritesOnTheDisplayedPageInLightGrey) {
    setVideoMode(videoModeEga640x350);
    setDisplayPage(1);
    // A cell full of colour 12 that the text must replace, and page 0's own cursor elsewhere.
    setCursor(20, 2, 1);
    writeCharAttr(0xDB, 12, 1);
    setCursor(3, 3, 0);
    testing::internal::CaptureStdout();
    consoleWrite("Exit %s? (y/N) %c", "GLYMORA", 'Y');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "mode 10h text is drawn only";
    const std::string expected = "Exit GLYMORA? (y/N) Y";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(cellMatches(1, 20, 2 + static_cast<int>(i), expected[i], 7)) << "column " << i;
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 20);
    // The text has 21 characters, so the cursor goes from column 2 to column 23.
    EXPECT_EQ(column, 2 + static_cast<int>(expected.size()));
    host::pageCursor(0, &row, &column);
    // Row and column are packed into one number: row 3, column 3 gives 303. Columns stay below
    // 100, so the two cannot be confused.
    EXPECT_EQ(row * 100 + column, 303) << "the hidden page's cursor stays";
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(host::pagePixel(0, x, y), 0);
}

TEST_F(ConsoleTest, GraphicsModeWrapsAfterColumn79) {
    setVideoMode(videoModeEga640x350);
    setCursor(4, 78, 0);
    consoleWrite("abc");
    EXPECT_TRUE(cellMatches(0, 4, 78, 'a', 7));
    EXPECT_TRUE(cellMatches(0, 4, 79, 'b', 7));
    EXPECT_TRUE(cellMatches(0, 5, 0, 'c', 7));
    int row, column;
    host::pageCursor(0, &row, &column);
    // "a" and "b" fill columns 78 and 79, "c" lands at row 5, column 0, and the cursor ends at row
    // 5, column 1.
    EXPECT_EQ(row * 100 + column, 501);
}

TEST_F(ConsoleTest, TextModeGoesToStdoutAndTheTextScreen) {
    setVideoMode(videoModeText80x25);
    testing::internal::CaptureStdout();
    consoleWrite("GLYMLOAD %d\n", 3);
    consoleWrite("Error: Unable to read %s", "x.fnt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GLYMLOAD 3\nError: Unable to read x.fnt");
    EXPECT_EQ(textRow(0, 0, 10), "GLYMLOAD 3");
    EXPECT_EQ(textRow(1, 0, 27), "Error: Unable to read x.fnt");
    EXPECT_EQ(host::textCell(1, 0).attribute, 0x07);
    int row, column;
    host::pageCursor(0, &row, &column);
    // The newline moved the cursor to row 1, column 0, and the second message is 27 characters
    // long.
    EXPECT_EQ(row * 100 + column, 127);
}

TEST_F(ConsoleTest, TextModeWrapsAndScrollsAtTheBottom) {
    setVideoMode(videoModeText80x25);
    testing::internal::CaptureStdout();
    // 80 of the 85 letters fill row 0, the other 5 wrap to row 1, and the newline leaves the
    // cursor on row 2.
    consoleWrite("%s\n", std::string(85, 'w').c_str());
    EXPECT_EQ(textRow(1, 0, 6), "wwwww ");
    for (int i = 0; i < 23; ++i) consoleWrite("line %02d\r\n", i);
    // 25 rows: the first row scrolled off, the wrapped row is now on top.
    consoleWrite("last");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(textRow(0, 0, 6), "wwwww ");
    EXPECT_EQ(textRow(1, 0, 7), "line 00");
    EXPECT_EQ(textRow(24, 0, 5), "last ");
}

TEST_F(ConsoleTest, LongTextIsWrittenWhole) {
    setVideoMode(videoModeText80x25);
    std::string longText(1000, 'z');
    testing::internal::CaptureStdout();
    // The formatted text is 1001 characters, so a short fixed buffer in the formatting would show
    // up as a cut string.
    consoleWrite("%s!", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), longText + "!");
}

}  // namespace
