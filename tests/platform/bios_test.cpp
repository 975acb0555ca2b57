// The video BIOS operations against the emulated adapter.
#include "platform/bios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/rom_fonts.h"

namespace {

using host::AdapterKind;

// Drives the BIOS calls of bios.h and checks their effect through the host side, which exposes the
// emulated adapter's pages, cursors, text cells and rendered screen. A test starts on a freshly
// reset VGA, and some reset it again to another kind. From there the usual path is a mode set,
// then drawing or font calls, then a comparison of page pixels or of the whole rendered image with
// ROM patterns or numbers worked out by hand. The adapter is state shared by the whole process, so
// the reset before each test is what keeps one test's fonts, pages and cursors out of the next.
class BiosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetAdapter(AdapterKind::vga);
        // These tests queue no keys, so a call that asks for one fails the test through this
        // handler.
        host::setKeysExhaustedHandler([] { FAIL() << "no key expected"; });
    }
    // The handler is global to the adapter, so it is taken out again before other tests in the
    // same program run.
    void TearDown() override { host::setKeysExhaustedHandler(nullptr); }

    // Counts the pixels of a page whose colour is not 0, the comparison adding 1 or 0. A pixel
    // plotted in colour 0 is therefore not counted.
    static int litPixels(int page) {
        int lit = 0;
        for (int y = 0; y < host::graphicsHeight; ++y)
            for (int x = 0; x < host::graphicsWidth; ++x) lit += host::pagePixel(page, x, y) != 0;
        return lit;
    }

    // Checks the cell against the 8x14 ROM pattern of `character` in `colour` on black.
    static void expectCell(int page, int row, int column, uint8_t character, uint8_t colour) {
        // The ASSERT inside returns from this helper alone, at the first wrong pixel; the calling
        // test goes on.
        for (int y = 0; y < host::graphicsCellHeight; ++y) {
            // The table holds 14 bytes per character in code order, so row 0 of 'A' (65) is byte
            // 910.
            uint8_t bits = host::romFont8x14[character * host::graphicsCellHeight + y];
            for (int x = 0; x < host::cellWidth; ++x) {
                // Bit 7 is the leftmost pixel, hence 0x80 shifted right by x.
                uint8_t want = (bits & (0x80 >> x)) ? colour : 0;
                // Row 5, column 10 has its top left pixel at x 80, y 70.
                ASSERT_EQ(host::pagePixel(page, column * 8 + x, row * 14 + y), want)
                    << "character " << int(character) << " pixel " << x << "," << y;
            }
        }
    }
};

TEST_F(BiosTest, PowerOnIsTextModeThreeWithRomFontGeometry) {
    struct Case {
        AdapterKind kind;
        int charHeight;
    };
    // A VGA's screen is 720 x 400 (9-dot characters), an EGA's 640 x 350.
    for (Case c : {Case{AdapterKind::vga, 16}, Case{AdapterKind::vgaMono, 16},
                   Case{AdapterKind::ega, 14}, Case{AdapterKind::egaMono, 14}}) {
        // Replaces the VGA that SetUp configured, and no mode is set afterwards, so the checks see
        // the state right after the reset.
        host::resetAdapter(c.kind);
        EXPECT_EQ(host::currentVideoMode(), videoModeText80x25);
        EXPECT_EQ(host::textCharHeight(), c.charHeight);
        EXPECT_EQ(host::textRows(), 25);
        host::IndexedImage screen = host::renderDisplayedScreen();
        EXPECT_EQ(screen.width, c.charHeight == 16 ? 720 : 640);
        EXPECT_EQ(screen.height, 25 * c.charHeight);
    }
}

TEST_F(BiosTest, ModeSetClearsBothPagesAndHomesCursors) {
    setVideoMode(videoModeEga640x350);
    // Showing page 1 first makes the later check for page 0 meaningful: the second mode set has to
    // change it back.
    setDisplayPage(1);
    for (uint8_t page = 0; page < 2; ++page) {
        setCursor(3, 4, page);
        writeCharAttr(0xDB, 15, page);
    }
    // This point lands on page 1 whichever page is shown; page 0 is lit by its full block alone.
    plotPixel(600, 300, 4);
    ASSERT_GT(litPixels(0), 0);
    ASSERT_GT(litPixels(1), 0);

    // Setting the mode that is already active must clear the pages just as a change of mode does.
    setVideoMode(videoModeEga640x350);
    EXPECT_EQ(litPixels(0), 0);
    EXPECT_EQ(litPixels(1), 0);
    EXPECT_EQ(host::displayedPage(), 0);
    for (int page = 0; page < 2; ++page) {
        int row, column;
        host::pageCursor(page, &row, &column);
        // Row and column are folded into one number, so a cursor left at row 3, column 4 would
        // show as 304.
        EXPECT_EQ(row * 100 + column, 0) << "page " << page;
    }
}

TEST_F(BiosTest, WriteCharAttrReplacesTheWholeCellWithTheRomPattern) {
    setVideoMode(videoModeEga640x350);
    setCursor(5, 10, 0);
    // Over a full block, then a letter, then a blank: every write replaces all 8x14 pixels.
    const struct {
        uint8_t character;
        uint8_t colour;
    } writes[] = {{0xDB, 12}, {'A', 9}, {'g', 2}, {' ', 15}};
    for (auto w : writes) {
        writeCharAttr(w.character, w.colour, 0);
        expectCell(0, 5, 10, w.character, w.colour);
        uint8_t row, column;
        getCursor(0, &row, &column);
        // 510 stands for row 5, column 10, the place set before the loop.
        EXPECT_EQ(row * 100 + column, 510) << "the cursor does not move";
    }
    EXPECT_EQ(litPixels(0), 0) << "a blank clears its cell";
    EXPECT_EQ(litPixels(1), 0) << "page 1 untouched";
}

TEST_F(BiosTest, WriteCharAttrUsesTheRomSetNotTheLoadedTextFont) {
    std::vector<uint8_t> solid(256 * 14, 0xFF);
    // All 256 glyphs from character 0 in block 0 become solid 14-line blocks. Were this font used
    // for drawing in graphics mode, the 'x' below would come out as a filled cell.
    loadUserFont(solid.data(), 256, 0, 0, 14);
    setVideoMode(videoModeEga640x350);
    setCursor(0, 0, 1);
    writeCharAttr('x', 7, 1);
    expectCell(1, 0, 0, 'x', 7);
}

TEST_F(BiosTest, PlotPixelDrawsOnPageOneOnlyAndReplaces) {
    setVideoMode(videoModeEga640x350);
    // Page 0 is on display while the points are expected on page 1, so the target page cannot be
    // following the displayed one.
    setDisplayPage(0);
    // Two opposite corners, then one point twice: colour 4 followed by 2 must leave 2, where
    // combining them would leave 6. Four calls thus light three pixels.
    const struct {
        int16_t x, y;
        uint8_t colour;
    } pixels[] = {{0, 0, 15}, {639, 349, 9}, {320, 175, 4}, {320, 175, 2}};
    for (auto p : pixels) plotPixel(p.x, p.y, p.colour);
    EXPECT_EQ(host::pagePixel(1, 0, 0), 15);
    EXPECT_EQ(host::pagePixel(1, 639, 349), 9);
    EXPECT_EQ(host::pagePixel(1, 320, 175), 2);
    EXPECT_EQ(litPixels(1), 3);
    EXPECT_EQ(litPixels(0), 0);
    // Off-screen points are dropped, not wrapped.
    for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, 350}, {0, -1}})
        plotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 7);
    EXPECT_EQ(litPixels(1), 3);
}

// A column of glyph rows gives the pixels that one plotPixel call a pixel
// would: on the screen, at its edges (partly off, clipped), in XOR colours.
TEST_F(BiosTest, GlyphRowsGiveThePixelsOfOnePlotPixelEach) {
    static const uint8_t rows[] = {0xA5, 0x5A, 0xFF, 0x00, 0x81, 0x3C};
    // By x, y and count: a column on a byte boundary; one four pixels off a boundary (108 = 8 * 13
    // + 4) with both colours 0; one that just fits the bottom right corner; then one cut at the
    // right edge by a pixel, at the left by three, at the bottom by a row (345 + 6 = 351) and at
    // the top by two. The colours 0x83 and 0x80 have bit 7 set for XOR, and a count of 0 must
    // change nothing.
    const struct {
        int16_t x, y;
        uint8_t count, set, clear;
    } columns[] = {
        {8, 0, 6, 15, 7},     {108, 20, 5, 0, 0},       {632, 344, 6, 4, 1},
        {633, 100, 3, 14, 1}, {-3, 200, 4, 12, 2},      {300, 345, 6, 9, 3},
        {300, -2, 6, 10, 5},  {400, 60, 6, 0x83, 0x80}, {500, 60, 0, 15, 15},
    };
    // The mode set clears the page, so both ways of drawing start from the same picture. The grid
    // of colour 9 gives XOR something to combine with and shows whether clear bits overwrite what
    // was there.
    auto drawBackground = [] {
        setVideoMode(videoModeEga640x350);
        for (int16_t y = 0; y < 350; y = static_cast<int16_t>(y + 3))
            for (int16_t x = 0; x < 640; x = static_cast<int16_t>(x + 5)) plotPixel(x, y, 9);
    };
    // Returns a copy, because the next drawBackground overwrites the adapter's own page.
    auto page = [] {
        return std::vector<uint8_t>(host::adapter().pages[1].begin(),
                                    host::adapter().pages[1].end());
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(testing::Message() << "column at " << c.x << "," << c.y);
        drawBackground();
        plotGlyphRows(c.x, c.y, rows, c.count, c.set, c.clear);
        const std::vector<uint8_t> byRows = page();
        drawBackground();
        // The reference drawing: rows run downwards from y, and bit 7 is the leftmost pixel.
        // Coordinates off the screen are passed on as they are, since plotPixel drops them.
        for (int j = 0; j < c.count; ++j)
            for (int i = 0; i < 8; ++i)
                plotPixel(static_cast<int16_t>(c.x + i), static_cast<int16_t>(c.y + j),
                          (rows[j] & (0x80 >> i)) ? c.set : c.clear);
        const std::vector<uint8_t> byPixels = page();
        for (size_t i = 0; i < byPixels.size(); ++i)
            if (byRows[i] != byPixels[i]) {
                // The page has one byte per pixel, line after line, so index 1290 is x 10, y 2.
                // Reporting stops at the first difference to avoid thousands of failures for one
                // column.
                ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640 << ": rows gave "
                              << int(byRows[i]) << ", single pixels " << int(byPixels[i]);
                break;
            }
    }
}

TEST_F(BiosTest, EachPageKeepsItsOwnCursor) {
    setVideoMode(videoModeEga640x350);
    // Both cursors are set before either is read; a single shared cursor would answer 18, 34 for
    // page 1.
    setCursor(20, 2, 1);
    setCursor(18, 34, 0);
    uint8_t row, column;
    getCursor(1, &row, &column);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(column, 2);
    getCursor(0, &row, &column);
    EXPECT_EQ(row, 18);
    EXPECT_EQ(column, 34);
}

TEST_F(BiosTest, DisplayPageSelectsWhatIsRendered) {
    setVideoMode(videoModeEga640x350);
    // The point goes to page 1, which is not yet on display, so the rendered screen stays black
    // there until the page is switched.
    plotPixel(10, 10, 14);
    EXPECT_EQ(host::renderDisplayedScreen().at(10, 10), 0) << "page 0 shown after the mode set";
    setDisplayPage(1);
    host::IndexedImage screen = host::renderDisplayedScreen();
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 350);
    EXPECT_EQ(screen.at(10, 10), 14);
    setDisplayPage(2);  // mode 10h has no page 2
    EXPECT_EQ(host::displayedPage(), 1);
}

// Each table holds 256 glyphs back to back at its height: a letter and the
// full block (DBh, from the upper half) at their places, and for the 8x8
// set, selector 4 gives the upper half that follows the lower one directly.
TEST_F(BiosTest, RomFontTablesAreLaidOutGlyphAfterGlyph) {
    const struct {
        uint8_t selector;
        int height;
        char letter;
        std::vector<uint8_t> rows;
    } cases[] = {
        {romFont8x8Selector, 8, 'G', {0x3C, 0x66, 0xC0, 0xC0, 0xCE, 0x66, 0x3E, 0x00}},
        {romFont8x14Selector,
         14,
         'A',
         {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
        {romFont8x16Selector,
         16,
         'A',
         {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00,
          0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.selector));
        const RomFont table = readRomFont(c.selector);
        // Stops here if the selector gave no table, as the reads below need a valid one.
        ASSERT_NE(table, RomFont{});
        // Reads one glyph at character times height: 'G' (71) in the 8x8 set starts at byte 568,
        // and DBh (219) in the 8x16 set at byte 3504, well within the 16-bit offset.
        auto glyph = [&](int character) {
            std::vector<uint8_t> rows(static_cast<size_t>(c.height));
            readRomFontRows(table, static_cast<uint16_t>(character * c.height), rows.data(),
                            static_cast<uint16_t>(c.height));
            return rows;
        };
        EXPECT_EQ(glyph(c.letter), c.rows);
        EXPECT_EQ(glyph(0xDB), std::vector<uint8_t>(static_cast<size_t>(c.height), 0xFF));
    }
    // Selector 4 is the 8x8 set's upper half; other selectors name no table.
    std::vector<uint8_t> upper(128 * 8), whole(256 * 8);
    readRomFontRows(readRomFont(4), 0, upper.data(), 128 * 8);
    readRomFontRows(readRomFont(romFont8x8Selector), 0, whole.data(), 256 * 8);
    // The upper half begins at byte 1024 of the 2048-byte table.
    EXPECT_TRUE(std::equal(upper.begin(), upper.end(), whole.begin() + 128 * 8));
    EXPECT_EQ(readRomFont(7), RomFont{});
    // Bytes beyond a table read as 0.
    uint8_t beyond[4] = {1, 1, 1, 1};
    // Starts at byte 3582 of 3584, so the last two of the four bytes lie past the end. The buffer
    // was filled with 1s, so the zeros must have been written by the call.
    readRomFontRows(readRomFont(romFont8x14Selector), 256 * 14 - 2, beyond, 4);
    EXPECT_EQ(beyond[2], 0);
    EXPECT_EQ(beyond[3], 0);
}

TEST_F(BiosTest, AdapterQueriesAnswerAsTheConfiguredAdapter) {
    const struct {
        AdapterKind kind;
        uint8_t al;
        uint8_t activeDisplay;
        uint8_t egaBl;
        uint8_t egaBh;
    } cases[] = {
        {AdapterKind::vga, 0x1A, 0x08, 0x03, 0},  {AdapterKind::vgaMono, 0x1A, 0x07, 0x03, 1},
        {AdapterKind::ega, 0x00, 0x00, 0x03, 0},  {AdapterKind::egaMono, 0x00, 0x00, 0x03, 1},
        {AdapterKind::none, 0x00, 0x00, 0x10, 0},
    };
    for (auto c : cases) {
        host::resetAdapter(c.kind);
        DisplayCombination dcc = queryDisplayCombination();
        EgaInfo ega = queryEgaInfo();
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(dcc.al, c.al);
        // The display code is compared just where the call is reported as supported; the zeros in
        // the other cases of the table are fillers.
        if (c.al == displayCombinationSupported) {
            EXPECT_EQ(dcc.activeDisplay, c.activeDisplay);
        }
        EXPECT_EQ(ega.bl, c.egaBl);
        // A bl still equal to the request value means that no EGA information came back, so bh is
        // not compared.
        if (ega.bl != egaInfoRequest) {
            EXPECT_EQ(ega.bh, c.egaBh);
        }
    }
}

TEST_F(BiosTest, LoadUserFontSetsHeightRowsAndGlyphs) {
    // The rows are the screen's lines divided by the height, rounded down: 400 / 9 gives 44 with 4
    // lines left over, 350 / 8 gives 43 with 6 left over.
    const struct {
        AdapterKind kind;
        uint8_t height;
        int rows;
    } cases[] = {
        {AdapterKind::vga, 16, 25}, {AdapterKind::vga, 14, 28}, {AdapterKind::vga, 8, 50},
        {AdapterKind::vga, 9, 44},  {AdapterKind::ega, 14, 25}, {AdapterKind::ega, 8, 43},
        {AdapterKind::vga, 17, 23}, {AdapterKind::vga, 24, 16}, {AdapterKind::vga, 32, 12},
        {AdapterKind::ega, 32, 10},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << int(c.height));
        host::resetAdapter(c.kind);
        // The mode set has to come before the font load, because it puts the ROM font back.
        setVideoMode(videoModeText80x25);
        std::vector<uint8_t> table(256 * c.height);
        // Glyph 'A' gets a recognisable pattern: its row r holds r + 1.
        for (int r = 0; r < c.height; ++r) table['A' * c.height + r] = static_cast<uint8_t>(r + 1);
        loadUserFont(table.data(), 256, 0, 0, c.height);
        EXPECT_EQ(host::textCharHeight(), c.height);
        EXPECT_EQ(host::textRows(), c.rows);
        setCursor(1, 2, 0);
        writeCharAttr('A', 0x1F, 0);
        // In text mode the write stores a character and an attribute, not pixels; the glyph's
        // shape appears when the screen is rendered.
        EXPECT_EQ(host::textCell(1, 2).character, 'A');
        EXPECT_EQ(host::textCell(1, 2).attribute, 0x1F);
        host::IndexedImage screen = host::renderDisplayedScreen();
        // The adapter's whole screen (VGA 720 x 400 in 9-dot cells, EGA
        // 640 x 350), the lines below the last whole row black.
        const bool vga = c.kind == AdapterKind::vga;
        const int dots = vga ? 9 : 8;
        ASSERT_EQ(screen.height, vga ? 400 : 350);
        ASSERT_EQ(screen.width, 80 * dots);
        // The cell at row 1, column 2 starts at line c.height and dot 2 * dots. Attribute 1Fh
        // means colour 15 on 1. Row 4 holds 5, so dots 5 and 7 are lit, and the ninth dot of a VGA
        // cell is background.
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < dots; ++x)
                ASSERT_EQ(screen.at(2 * dots + x, c.height + r),
                          x < 8 && ((r + 1) & (0x80 >> x)) ? 15 : 1)
                    << "row " << r << " x " << x;
        for (int y = c.rows * c.height; y < screen.height; ++y)
            ASSERT_EQ(screen.at(2 * dots, y), 0) << y;
    }
}

TEST_F(BiosTest, TextModeSetRestoresTheRomFont) {
    std::vector<uint8_t> table(256 * 8, 0xAA);
    loadUserFont(table.data(), 256, 0, 0, 8);
    // Proves that the 8-line font took effect (400 / 8 = 50), without which the checks after the
    // mode set would show nothing.
    ASSERT_EQ(host::textRows(), 50);
    setVideoMode(videoModeText80x25);
    EXPECT_EQ(host::textRows(), 25);
    EXPECT_EQ(host::textCharHeight(), 16);
    setCursor(0, 0, 0);
    writeCharAttr('M', 0x07, 0);
    host::IndexedImage screen = host::renderDisplayedScreen();
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.at(x, r), (host::romFont8x16['M' * 16 + r] & (0x80 >> x)) ? 7 : 0);
}

// Each block loaded with its own 'A' (every row 11h times the block's number
// plus one): the character map select value picks the block of a cell by
// its attribute's bit 3, bits 0, 1 and 4 for bit 3 clear and bits 2, 3 and
// 5 for bit 3 set; an EGA has four blocks and no third bit. A mode set
// shows block 0 with the ROM font again and keeps the other blocks.
TEST_F(BiosTest, CharacterMapSelectPicksTheBlockByTheIntensityBit) {
    // For maps 12h, bits 0 and 1 give 2 and bit 4 adds 4, so dim cells use block 6 and bright ones
    // block 0. For 2Ch, bits 2 and 3 give 3 and bit 5 adds 4: block 7 on a VGA, but block 3 on an
    // EGA, which ignores bit 5.
    const struct {
        AdapterKind kind;
        uint8_t maps;
        int dimBlock, brightBlock;
    } cases[] = {
        {AdapterKind::vga, 0x00, 0, 0}, {AdapterKind::vga, 0x04, 0, 1},
        {AdapterKind::vga, 0x01, 1, 0}, {AdapterKind::vga, 0x12, 6, 0},
        {AdapterKind::vga, 0x2C, 0, 7}, {AdapterKind::ega, 0x2C, 0, 3},
        {AdapterKind::ega, 0x09, 1, 2},
    };
    constexpr int height = 16;
    // Runs from 11h for block 0 to 88h for block 7, all different, so the pattern on the screen
    // identifies its block.
    auto pattern = [](int block) { return static_cast<uint8_t>(0x11 * (block + 1)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "maps " << int(c.maps));
        host::resetAdapter(c.kind);
        setVideoMode(videoModeText80x25);
        // Blocks 4 to 7 are loaded on the EGA too; the expected patterns require that this leaves
        // its blocks 0 to 3 alone.
        for (int block = 0; block < 8; ++block) {
            std::vector<uint8_t> glyph(height, pattern(block));
            loadUserFont(glyph.data(), 1, 'A', static_cast<uint8_t>(block), height);
        }
        setCharacterMaps(c.maps);
        setCursor(0, 0, 0);
        writeCharAttr('A', 0x07, 0);
        setCursor(0, 1, 0);
        writeCharAttr('A', 0x0F, 0);
        const host::IndexedImage screen = host::renderDisplayedScreen();
        // 720 / 80 gives 9 dots per cell on a VGA, 640 / 80 gives 8 on an EGA.
        const int dots = screen.width / 80;
        for (int cell = 0; cell < 2; ++cell) {
            const uint8_t bits = pattern(cell == 0 ? c.dimBlock : c.brightBlock);
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(screen.at(cell * dots + x, 5), (bits & (0x80 >> x)) ? 7 + 8 * cell : 0)
                    << "cell " << cell << " x " << x;
        }
    }
    // The last case left an EGA configured with maps 09h, so this also checks that the mode set
    // returns the selection to block 0.
    setVideoMode(videoModeText80x25);
    setCursor(0, 0, 0);
    writeCharAttr('A', 0x0F, 0);
    auto row5 = [] {
        const host::IndexedImage screen = host::renderDisplayedScreen();
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (screen.at(x, 5) != 0) bits |= static_cast<uint8_t>(0x80 >> x);
        return bits;
    };
    EXPECT_EQ(row5(), host::romFont8x14['A' * 14 + 5]) << "the EGA's ROM 'A' in block 0";
    // The cell is not written again: the new selection changes how the bright 'A' already on the
    // screen is drawn.
    setCharacterMaps(0x04);
    EXPECT_EQ(row5(), pattern(1)) << "block 1 kept through the mode set";
}

}  // namespace
