// The font panel, the tile preview and the help area's two legends.
#include "editor/panel.h"

#include <string>

#include "editor/browser.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/tile_preview.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/host/session/session_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

// A colour the editor never draws with, so untouched pixels show.
constexpr uint8_t untouched = 5;

// Both corners are included. The tests paint first and draw afterwards, so a pixel that still
// reads 5 was not drawn on, while black proves that a black line was drawn there.
void paintUntouched(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            plotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), untouched);
}

// Bit 7 is the leftmost pixel, so a row byte of 0x81 is white at i = 0 and i = 7 and light grey
// between. i must stay within 0 to 7. The byte comes from the store itself, so the expected
// picture follows whatever was loaded there.
uint8_t glyphPixelColour(int ch, int row, int i) {
    return (*glyphRow(ch, row) & (0x80 >> i)) ? colourWhite : colourLightGrey;
}

const std::string legendFirst =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
// One character longer than the first line, because of its closing blank. The blank after \xD9
// also ends that hex escape, which would otherwise run on into the E of Edit.
const std::string legendSecond =
    "F6 Save As Bin  F7 Set Height    F8 Up    F9 Down     \x11\xD9 Edit       Esc Quit ";

// The parameter is the character height. The TEST_F cases below share this fixture but have no
// parameter, so they must not call GetParam().
class PanelTest : public EditorTest, public ::testing::WithParamInterface<int> {};

// The views at each height, over a store of 32-row glyphs whose every row
// differs (the rows past the height too, so that a row shown that is not
// the glyph's shows).
class PanelHeightTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(startGlyphStore(&tall));
        ASSERT_TRUE(reserveGlyphs(&tall, glyphCount, 32));
        for (int c = 0; c < glyphCount; ++c)
            for (int r = 0; r < 32; ++r)
                glyphRows(&tall, c)[r] = static_cast<uint8_t>(c * 7 + r * 31 + 1);
        workspace.glyphStore = &tall;
        height = GetParam();
        workspace.charHeight = static_cast<int16_t>(height);
        // Up to 16 rows a glyph is shown at real size; a taller one at half
        // height, each pair of rows as one pixel row lit where either is.
        shown = height <= 16 ? height : (height + 1) / 2;
    }
    void TearDown() override { freeGlyphStore(&tall); }
    uint8_t shownColour(int ch, int j, int i) const {
        if (height <= 16) return glyphPixelColour(ch, j, i);
        const bool lit = glyphPixelColour(ch, 2 * j, i) == colourWhite ||
                         (2 * j + 1 < height && glyphPixelColour(ch, 2 * j + 1, i) == colourWhite);
        return lit ? colourWhite : colourLightGrey;
    }
    GlyphStore tall;
    int height = 0, shown = 0;
};

TEST_P(PanelHeightTest, PanelDrawsEverySlotAndItsBlackLinesOnly) {
    paintUntouched(103, 4, 639, 170);

    showWholePanel();

    for (int ch = 0; ch < glyphCount; ++ch) {
        const int x = 108 + 16 * (ch % 33), y = 8 + 20 * (ch / 33);
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 8; ++i) {
                uint8_t expected = j < shown ? shownColour(ch, j, i) : uint8_t{colourBlack};
                ASSERT_EQ(pixel(x + i, y + j), expected) << "char " << ch << " " << i << "," << j;
            }
            ASSERT_EQ(pixel(x + 8, y + j), j < shown ? untouched : uint8_t{colourBlack})
                << "char " << ch << " row " << j;
            for (int i = 9; i < 16; ++i) ASSERT_EQ(pixel(x + i, y + j), untouched);
        }
        // The selection box's place around the slot is never drawn on.
        for (int bx = x - 3; bx <= x + 9; ++bx) {
            ASSERT_EQ(pixel(bx, y - 2), untouched);
            ASSERT_EQ(pixel(bx, y + 17), untouched);
        }
        for (int by = y - 2; by <= y + 17; ++by) {
            ASSERT_EQ(pixel(x - 3, by), untouched);
            ASSERT_EQ(pixel(x + 9, by), untouched);
        }
    }
    // Row 7 ends with character 255: the places of columns 25 to 32 stay undrawn.
    for (int x = 108 + 16 * 25; x < 640; ++x)
        for (int y = 148; y < 164; ++y) ASSERT_EQ(pixel(x, y), untouched) << x << "," << y;
    for (int x = 103; x < 640; ++x)
        for (int y : {4, 5, 6, 7, 24, 25, 26, 27, 164, 165, 170}) ASSERT_EQ(pixel(x, y), untouched);
}

TEST_P(PanelHeightTest, TilePreviewJoinsEightGlyphsAndBlanksBelowThem) {
    paintUntouched(588, 175, 639, 266);

    drawTilePreview();

    // The black lines end 17 rows below the lower glyphs; at half height at
    // the lowest any height reaches, so that no taller preview stays.
    const int lastBlack = 203 + (height <= 16 ? shown : 16) + 17;
    const int codes[2][4] = {{128, 129, 130, 131}, {161, 162, 163, 164}};
    for (int y = 175; y <= 266; ++y) {
        for (int x = 588; x <= 639; ++x) {
            uint8_t expected = untouched;
            if (x >= 597 && x <= 628 && y >= 203 && y < 203 + 2 * shown) {
                int half = (y - 203) / shown;
                expected =
                    shownColour(codes[half][(x - 597) / 8], (y - 203) % shown, (x - 597) % 8);
            } else if (x >= 597 && x <= 629 && y >= 203 + 2 * shown && y <= lastBlack) {
                expected = colourBlack;
            }
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    }
}

// A slot or the preview after the glyph changed (the glyph editor's redraw).
TEST_P(PanelHeightTest, RedrawnGlyphShowsItsNewRowsInItsSlotAndThePreview) {
    showWholePanel();
    for (int r = 0; r < 32; ++r) glyphRows(&tall, 130)[r] = static_cast<uint8_t>(r == height - 1);
    showGlyph(130);
    const int slotX = 108 + 16 * (130 % 33), slotY = 8 + 20 * (130 / 33);
    for (int j = 0; j < shown; ++j) {
        const uint8_t colour = j == shown - 1 ? colourWhite : colourLightGrey;
        EXPECT_EQ(pixel(slotX + 7, slotY + j), colour) << j;
        EXPECT_EQ(pixel(613 + 7, 203 + j), colour) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, PanelHeightTest, ::testing::Values(8, 14, 15, 16, 1, 17, 24, 32));

// The expected lines are written out as numbers, as a check on the formulas of the test above: for
// height 14, 203 + 14 = 217, 203 + 28 = 231 and 220 + 14 = 234.
TEST_F(PanelTest, PreviewBlackLinesForTheUsualHeights) {
    struct Case {
        int height, lowerRowTop, firstBlack, lastBlack;
    };
    for (Case c : {Case{14, 217, 231, 234}, Case{16, 219, 235, 236}, Case{8, 211, 219, 228}}) {
        setVideoMode(videoModeEga640x350);
        paintUntouched(597, 200, 629, 240);
        workspace.charHeight = static_cast<int16_t>(c.height);
        drawTilePreview();
        EXPECT_NE(pixel(597, c.lowerRowTop), untouched);
        EXPECT_NE(pixel(597, c.lowerRowTop - 1), untouched);
        for (int y = 200; y <= 240; ++y) {
            bool black = y >= c.firstBlack && y <= c.lastBlack;
            // Column 629 lies just right of the glyphs, which end at 628, so only the black lines
            // can reach it.
            EXPECT_EQ(pixel(629, y) == colourBlack, black) << c.height << ": " << y;
        }
    }
}

TEST_F(PanelTest, DrawGlyphAtLeavesRowsBeyondTheHeightAlone) {
    fillStorePattern();
    workspace.charHeight = 8;
    paintUntouched(300, 100, 320, 130);
    drawGlyphAt(200, 304, 110);
    for (int y = 100; y <= 130; ++y)
        for (int x = 300; x <= 320; ++x) {
            bool inGlyph = x >= 304 && x < 312 && y >= 110 && y < 118;
            uint8_t expected = inGlyph ? glyphPixelColour(200, y - 110, x - 304) : untouched;
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(PanelTest, WorkingBannerClearsBothHelpLines) {
    for (int row : {20, 22}) {
        setCursor(static_cast<uint8_t>(row), 0, workPage);
        writeText(std::string(80, '#').c_str(), colourGreen, workPage);
    }
    showWorkingBanner();
    // The banner writes 76 cells from column 2 (23 + 24 + 29), so the marks in columns 0, 1, 78
    // and 79 must survive. Its W stands in column 25, where the colour is read below.
    EXPECT_EQ(textAt(20, 0, 80), "##" + std::string(23, ' ') + "WORKING. Please Wait...." +
                                     std::string(29, ' ') + "##");
    EXPECT_EQ(textAt(22, 0, 80), "##" + std::string(76, ' ') + "##");
    EXPECT_EQ(cellColour(20, 25), colourLightGrey);
}

TEST_F(PanelTest, LegendDimsF3OnAnEga) {
    struct Case {
        int16_t adapter;
        uint8_t f3Colour;
    };
    for (Case c : {Case{adapterEgaMono, colourLightGrey}, Case{adapterEgaColour, colourLightGrey},
                   Case{adapterVgaMono, colourGreen}, Case{adapterVgaColour, colourGreen}}) {
        setVideoMode(videoModeEga640x350);
        workspace.adapterClass = c.adapter;
        showBrowserHelp();
        EXPECT_EQ(textAt(20, 2, 76), legendFirst);
        EXPECT_EQ(textAt(22, 2, 77), legendSecond);
        for (int column = 2; column < 79; ++column) {
            if (textAt(20, column, 1) != " ") {
                // F3 and its label begin 33 characters into the legend, which itself starts at
                // column 2, and are 12 long: columns 35 to 46.
                uint8_t expected = column >= 35 && column < 47 ? c.f3Colour : uint8_t{colourGreen};
                EXPECT_EQ(cellColour(20, column), expected) << c.adapter << ": " << column;
            }
            if (textAt(22, column, 1) != " ") {
                EXPECT_EQ(cellColour(22, column), colourGreen);
            }
        }
    }
}

// The WORKING banner stands in the help area for the whole redraw: looked
// at while the glyph slots are being drawn (the first drawn, the last not
// yet), rows 20 and 22 show the banner; the legend follows at the end.
TEST_F(PanelTest, FullRedrawEndsWithTheLegendAndTheStartUpSlots) {
    loadRom8x14();
    showBrowserHelp();
    int midDraw = 0;
    std::string row20, row22;
    host::setDrawingObserver([&] {
        if (pixel(108, 8) == 0 || pixel(492, 148) != 0) return;
        ++midDraw;
        row20 = textAt(20, 2, 76);
        row22 = textAt(22, 2, 76);
    });
    showWholePanel();
    host::setDrawingObserver(nullptr);
    EXPECT_GT(midDraw, 0);
    EXPECT_EQ(row20, std::string(23, ' ') + "WORKING. Please Wait...." + std::string(29, ' '));
    EXPECT_EQ(row22, std::string(76, ' '));
    EXPECT_EQ(textAt(20, 2, 76), legendFirst);
    EXPECT_EQ(textAt(22, 2, 77), legendSecond);
    // 'A' (65) sits in panel row 1, column 32.
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(620 + i, 28 + j), glyphPixelColour(65, j, i));
}

}  // namespace
