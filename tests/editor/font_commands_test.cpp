#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/dos.h"
#include "platform/host/adapter.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

struct HeightEntry {
    const char* typed;
    int value;   // the number the text reads as
    int height;  // the height it sets
};

const HeightEntry heightEntries[] = {
    {"12", 12, 12}, {"5", 5, 8},  {"-3", -3, 8}, {"20", 20, 16}, {"99", 99, 16}, {"+9", 9, 9},
    {" 9", 9, 9},   {"9x", 9, 9}, {"x9", 0, 8},  {"", 0, 8},     {"17", 17, 16}, {"16", 16, 16},
    {"8", 8, 8},    {"07", 7, 8}, {"+", 0, 8},   {"-", 0, 8},
};

TEST(ParseDecimalTest, ReadsSignAndLeadingDigits) {
    for (const HeightEntry& e : heightEntries)
        EXPECT_EQ(parseDecimal(e.typed), e.value) << '"' << e.typed << '"';
    EXPECT_EQ(parseDecimal("   -12"), -12);
    EXPECT_EQ(parseDecimal("1 2"), 1);
    EXPECT_EQ(parseDecimal("+-3"), 0);
    EXPECT_EQ(parseDecimal("99999999999"), 32767);
}

// Slot origin of character c in the font panel.
int slotX(int c) {
    return 108 + 16 * (c % 33);
}
int slotY(int c) {
    return 8 + 20 * (c / 33);
}

class FontCommandsTest : public EditorTest {
  protected:
    std::vector<uint8_t> snapshot() const { return {store, store + glyphStoreBytes}; }

    static void enterHeight(const std::string& typed) {
        typeText(typed);
        keys({keyEnter});
        setCharHeight();
        EXPECT_EQ(host::keysQueued(), 0u);
    }

    // Checks that the panel slot of c shows rows 0..charHeight-1 of the glyph
    // and black below.
    void expectSlotShows(int c) {
        for (int j = 0; j < glyphStoreRows; ++j)
            for (int i = 0; i < 8; ++i) {
                uint8_t want = 0;
                if (j < workspace.charHeight) want = (*glyphRow(c, j) & (0x80 >> i)) ? 15 : 7;
                ASSERT_EQ(pixel(slotX(c) + i, slotY(c) + j), want)
                    << "character " << c << " pixel " << i << "," << j;
            }
    }

    // Draws a full grid of lit cells at the present height.
    void drawLitGrid() {
        for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(0, r) = 0xFF;
        drawEditGrid();
    }
};

TEST_F(FontCommandsTest, SetHeightTakesTypedNumberClampedAndKeepsGlyphs) {
    for (const HeightEntry& e : heightEntries) {
        SCOPED_TRACE(testing::Message() << "typed \"" << e.typed << '"');
        SetUp();
        fillStorePattern();
        const auto before = snapshot();
        enterHeight(e.typed);
        EXPECT_EQ(workspace.charHeight, e.height);
        char info[32];
        std::snprintf(info, sizeof info, "CHARACTER HEIGHT %02d", e.height);
        EXPECT_EQ(textAt(16, 15, 19), info);
        EXPECT_EQ(cellColour(16, 32), colourLightGrey);
        EXPECT_EQ(snapshot(), before);
        expectSlotShows(65);
    }
}

TEST_F(FontCommandsTest, LoweredHeightHidesRowsThatRaisingShowsAgain) {
    fillStorePattern();
    const auto before = snapshot();
    enterHeight("8");
    EXPECT_EQ(pixel(slotX(65), slotY(65) + 8), 0);
    enterHeight("14");
    EXPECT_EQ(workspace.charHeight, 14);
    EXPECT_EQ(snapshot(), before);
    for (int c : {0, 65, 200, 255}) expectSlotShows(c);
}

TEST_F(FontCommandsTest, LoweringBlanksGridBelowNewHeight) {
    workspace.charHeight = 16;
    drawLitGrid();
    enterHeight("8");
    // Grid row 7's bottom line is framed again.
    for (int x = 16; x <= 80; ++x) ASSERT_EQ(pixel(x, 140), colourLightGrey) << x;
    for (int y = 28; y <= 140; ++y) ASSERT_EQ(pixel(80, y), colourLightGrey) << y;
    // Text rows 10 to 18, columns 2 to 10, are black below that line.
    for (int y = 141; y < 266; ++y)
        for (int x = 16; x < 88; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    // Rows in use keep their cells.
    EXPECT_EQ(pixel(16 + 2, 28 + 14 * 7 + 2), colourLightGrey);
}

TEST_F(FontCommandsTest, RaisingFramesAddedRowsAndLeavesThemEmpty) {
    workspace.charHeight = 8;
    drawLitGrid();
    enterHeight("16");
    for (int row = 8; row <= 16; ++row)
        for (int x = 16; x <= 80; ++x) ASSERT_EQ(pixel(x, 28 + 14 * row), colourLightGrey);
    for (int column = 0; column <= 8; ++column)
        for (int y = 140; y <= 252; ++y) ASSERT_EQ(pixel(16 + 8 * column, y), colourLightGrey);
    for (int row = 8; row < 16; ++row)
        for (int column = 0; column < 8; ++column)
            ASSERT_EQ(pixel(16 + 8 * column + 3, 28 + 14 * row + 5), 0)
                << "cell " << column << "," << row;
    for (int y = 253; y < 266; ++y)
        for (int x = 16; x < 88; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(16 + 3, 28 + 5), colourLightGrey);
}

struct ShiftCase {
    int height;
    bool up;
};

void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << "height " << c.height << (c.up ? " up" : " down");
}

class ShiftTest : public FontCommandsTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftTest, MovesEveryGlyphWithinRowsInUse) {
    const auto [height, up] = GetParam();
    workspace.charHeight = static_cast<int16_t>(height);
    workspace.selectedChar = 65;
    fillStorePattern();
    const auto before = snapshot();
    up ? shiftFontUp() : shiftFontDown();
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r) {
            const uint8_t old = before[c * 16 + r];
            uint8_t want = old;
            if (r < height) {
                if (up)
                    want = r == height - 1 ? 0 : before[c * 16 + r + 1];
                else
                    want = r == 0 ? 0 : before[c * 16 + r - 1];
            }
            ASSERT_EQ(*glyphRow(c, r), want) << "character " << c << " row " << r;
        }
    for (int c : {0, 131, 255}) expectSlotShows(c);
}

INSTANTIATE_TEST_SUITE_P(Heights, ShiftTest,
                         ::testing::Values(ShiftCase{8, true}, ShiftCase{8, false},
                                           ShiftCase{14, true}, ShiftCase{14, false},
                                           ShiftCase{16, true}, ShiftCase{16, false},
                                           ShiftCase{1, true}, ShiftCase{1, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.height) +
                                    (info.param.up ? "Up" : "Down");
                         });

TEST_F(FontCommandsTest, UpThenDownEmptiesRowZeroDownThenUpEmptiesLastRow) {
    fillStorePattern();
    const auto before = snapshot();
    shiftFontUp();
    shiftFontDown();
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(c, r), r == 0 ? 0 : before[c * 16 + r]) << c << "," << r;

    fillStorePattern();
    shiftFontDown();
    shiftFontUp();
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(c, r), r == 13 ? 0 : before[c * 16 + r]) << c << "," << r;
}

}  // namespace
