#include "editor/font_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/edit_grid.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

struct HeightEntry {
    const char* typed;
    int value;         // the number the text reads as
    int height;        // the height it sets
    const char* line;  // the info line then
};

// From height 14, in a store that holds 16 rows and cannot grow (as where
// memory is short): a number below 1 is taken as 1; one past what the store
// holds says so and leaves the height (a key is waited for); an entry that
// is no number leaves the height.
const HeightEntry heightEntries[] = {
    {"12", 12, 12, "CHARACTER HEIGHT 12"}, {"5", 5, 5, "CHARACTER HEIGHT 05"},
    {"-3", -3, 1, "CHARACTER HEIGHT 01"},  {"20", 20, 14, "CHARACTER HEIGHT 14"},
    {"99", 99, 14, "CHARACTER HEIGHT 14"}, {"+9", 9, 9, "CHARACTER HEIGHT 09"},
    {" 9", 9, 9, "CHARACTER HEIGHT 09"},   {"9x", 9, 9, "CHARACTER HEIGHT 09"},
    {"x9", 0, 14, "CHARACTER HEIGHT 14"},  {"", 0, 14, "CHARACTER HEIGHT 14"},
    {"17", 17, 14, "CHARACTER HEIGHT 14"}, {"16", 16, 16, "CHARACTER HEIGHT 16"},
    {"8", 8, 8, "CHARACTER HEIGHT 08"},    {"07", 7, 7, "CHARACTER HEIGHT 07"},
    {"+", 0, 14, "CHARACTER HEIGHT 14"},   {"-", 0, 14, "CHARACTER HEIGHT 14"},
    {"0", 0, 1, "CHARACTER HEIGHT 01"},
};

TEST(ParseDecimalTest, ReadsSignAndLeadingDigits) {
    for (const HeightEntry& e : heightEntries)
        EXPECT_EQ(parseDecimal(e.typed), e.value) << '"' << e.typed << '"';
    EXPECT_EQ(parseDecimal("   -12"), -12);
    EXPECT_EQ(parseDecimal("1 2"), 1);
    // One sign at most is accepted, so the second one ends the number before any digit.
    EXPECT_EQ(parseDecimal("+-3"), 0);
    // Too large a number stops at the 16-bit maximum. If it wrapped, it could turn negative and be
    // clamped to the wrong end.
    EXPECT_EQ(parseDecimal("99999999999"), 32767);
}

// Slot origin of character c in the font panel.
int slotX(int c) {
    // Character 65 is in column 32 of row 1, so its slot starts at x = 108 + 16 * 32 = 620 and y =
    // 8 + 20 = 28.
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
        // Past what the store holds: the memory error waits for a key.
        if (workspace.glyphStore->fixedRows && parseDecimal(typed.c_str()) > 16) keys({keySpace});
        setCharHeight();
        EXPECT_EQ(host::keysQueued(), 0u);
    }

    // Checks that the panel slot of c shows rows 0..charHeight-1 of the glyph
    // and black below.
    void expectSlotShows(int c) {
        for (int j = 0; j < glyphStoreRows; ++j)
            for (int i = 0; i < 8; ++i) {
                uint8_t want = 0;
                // Within the height a clear pixel is 7, not 0, so an empty row in use can be told
                // from a row below the height. Bit 7 is the leftmost pixel.
                if (j < workspace.charHeight) want = (*glyphRow(c, j) & (0x80 >> i)) ? 15 : 7;
                // A failed ASSERT here leaves just this helper. The calling test goes on with its
                // next statement.
                ASSERT_EQ(pixel(slotX(c) + i, slotY(c) + j), want)
                    << "character " << c << " pixel " << i << "," << j;
            }
    }

    // Draws a full grid of lit cells at the present height.
    void drawLitGrid() {
        // Fills all 16 rows, also those below the height, so a later change of height meets stored
        // rows that are lit.
        for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(0, r) = 0xFF;
        drawEditGrid();
    }
};

TEST_F(FontCommandsTest, SetHeightTakesTypedNumberClampedAndKeepsGlyphs) {
    for (const HeightEntry& e : heightEntries) {
        SCOPED_TRACE(testing::Message() << "typed \"" << e.typed << '"');
        // Sets the fixture up again for each entry, so that the height and screen of the entry
        // before don't carry over.
        SetUp();
        fillStorePattern();
        const auto before = snapshot();
        enterHeight(e.typed);
        EXPECT_EQ(workspace.charHeight, e.height);
        EXPECT_EQ(textAt(16, 15, 19), e.line);
        // Column 32 is the first digit, as the label and its blank fill columns 15 to 31.
        EXPECT_EQ(cellColour(16, 32), colourLightGrey);
        EXPECT_EQ(snapshot(), before);
        expectSlotShows(65);
    }
}

// While the new height is typed, the old digits are gone from the field.
TEST_F(FontCommandsTest, EntryStartsOnABlankField) {
    showFontInfo("x");
    std::string field;
    // No key is queued yet, so the handler runs when the command first waits for one. It copies
    // the field at that moment and then supplies the number. It holds field by reference, so field
    // must outlive the call.
    host::setKeysExhaustedHandler([&] {
        field = textAt(16, 15, 19);
        typeText("9");
        keys({keyEnter});
    });
    setCharHeight();
    EXPECT_EQ(field, "CHARACTER HEIGHT   ");
    EXPECT_EQ(textAt(16, 15, 19), "CHARACTER HEIGHT 09");
}

// Typing the height in use changes no glyph but draws the info line, the
// frame of the last grid row and the panel again.
TEST_F(FontCommandsTest, SameHeightRedrawsWithoutChanges) {
    fillStorePattern();
    drawLitGrid();
    const auto before = snapshot();
    // Spoils three places: the digits, the line at y = 28 + 14 * 14 = 224 and the top of glyph 0's
    // slot. A command that returned early on an unchanged height would leave the damage visible.
    setCursor(16, 32, workPage);
    writeText("??", colourLightGrey, workPage);
    drawLine(16, 28 + 14 * 14, 80, 28 + 14 * 14, 0);  // the last row's bottom line
    drawLine(108, 8, 115, 8, 0);                      // the top row of glyph 0's slot
    enterHeight("14");
    EXPECT_EQ(workspace.charHeight, 14);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(textAt(16, 15, 19), "CHARACTER HEIGHT 14");
    for (int x = 16; x <= 80; ++x) ASSERT_EQ(pixel(x, 28 + 14 * 14), colourLightGrey) << x;
    expectSlotShows(0);
}

TEST_F(FontCommandsTest, LoweredHeightHidesRowsThatRaisingShowsAgain) {
    fillStorePattern();
    const auto before = snapshot();
    enterHeight("8");
    // This is row 8 of the slot, the first one hidden. Black means it is no longer drawn, as even
    // a clear pixel in use would be 7.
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
    // The grid's right edge is x = 16 + 8 * 8 = 80. Its new bottom line, y = 28 + 14 * 8 = 140, is
    // also the first scan line of text row 10, so blanking from that row on must come before the
    // frame is drawn.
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
    // Looks inside each added cell, off its frame. Glyph 0 has 0xFF in these rows too, yet the
    // cells are expected black: raising the height draws their frames and doesn't fill them from
    // the glyph.
    for (int row = 8; row < 16; ++row)
        for (int column = 0; column < 8; ++column)
            ASSERT_EQ(pixel(16 + 8 * column + 3, 28 + 14 * row + 5), 0)
                << "cell " << column << "," << row;
    // The last frame line is y = 28 + 14 * 16 = 252, and nothing may be drawn beneath it.
    for (int y = 253; y < 266; ++y)
        for (int x = 16; x < 88; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(16 + 3, 28 + 5), colourLightGrey);
}

struct ShiftCase {
    int height;
    bool up;
    std::vector<uint8_t> rows;  // every glyph's rows 0 to 15 after the shift
};

void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << "height " << c.height << (c.up ? " up" : " down");
}

class ShiftTest : public FontCommandsTest, public ::testing::WithParamInterface<ShiftCase> {};

// Every glyph starts with rows 1, 2, ... 16; the shift moves the rows in use
// and leaves the others.
TEST_P(ShiftTest, MovesEveryGlyphWithinRowsInUse) {
    const ShiftCase& c = GetParam();
    workspace.charHeight = static_cast<int16_t>(c.height);
    workspace.selectedChar = 65;
    // Each row holds its own number plus one, so a value found after the shift tells which row it
    // came from.
    for (int g = 0; g < glyphCount; ++g)
        for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(g, r) = static_cast<uint8_t>(r + 1);
    c.up ? shiftFontUp() : shiftFontDown();
    for (int g = 0; g < glyphCount; ++g)
        ASSERT_EQ(std::vector<uint8_t>(glyphRow(g, 0), glyphRow(g, 0) + 16), c.rows)
            << "character " << g;
    // Samples the first, a middle and the last character, as the panel must be redrawn for the
    // whole font and not just for the selected one.
    for (int g : {0, 131, 255}) expectSlotShows(g);
}

// At height 8, shifting up brings 2 to 8 into rows 0 to 6 and empties row 7, while row 8 keeps its
// 9. At height 1 the single row in use has no neighbour to take from, so either direction empties
// it.
INSTANTIATE_TEST_SUITE_P(
    Heights, ShiftTest,
    ::testing::Values(ShiftCase{8, true, {2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16}},
                      ShiftCase{8, false, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16}},
                      ShiftCase{14, true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15, 16}},
                      ShiftCase{14, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16}},
                      ShiftCase{16, true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0}},
                      ShiftCase{16, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                      ShiftCase{1, true, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                      ShiftCase{1, false, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores. These come out as
        // "8Up" or "14Down".
        return std::to_string(info.param.height) + (info.param.up ? "Up" : "Down");
    });

TEST_F(FontCommandsTest, UpThenDownEmptiesRowZeroDownThenUpEmptiesLastRow) {
    fillStorePattern();
    const auto before = snapshot();
    // A shift drops the row at the edge and doesn't wrap it round. Up loses the old row 0 and
    // empties row 13, then down moves the rest back and empties row 0. Rows 14 and 15 lie outside
    // the height and never move.
    shiftFontUp();
    shiftFontDown();
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(c, r), r == 0 ? 0 : before[c * 16 + r]) << c << "," << r;

    // Row 0 was lost above, so the pattern is written again. It gives the same bytes each time,
    // which keeps the earlier snapshot valid for this half.
    fillStorePattern();
    shiftFontDown();
    shiftFontUp();
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(c, r), r == 13 ? 0 : before[c * 16 + r]) << c << "," << r;
}

// The whole font in a store of the editor's own: F7 reaches 32 rows (the
// store takes room for them, the glyphs keep their rows), F8 and F9 move
// every glyph of a 512-glyph font.
class WholeFontCommandsTest : public FontCommandsTest {
  protected:
    void SetUp() override {
        FontCommandsTest::SetUp();
        ASSERT_TRUE(startGlyphStore(&whole));
        ASSERT_TRUE(reserveGlyphs(&whole, 512, 16));
        whole.glyphCount = 512;
        for (int g = 0; g < 512; ++g)
            for (int r = 0; r < 16; ++r) glyphRows(&whole, g)[r] = static_cast<uint8_t>(g + r * 7);
        workspace.glyphStore = &whole;
    }
    void TearDown() override { freeGlyphStore(&whole); }
    GlyphStore whole;
};

TEST_F(WholeFontCommandsTest, HeightsUpTo32KeepEveryGlyphsRows) {
    const struct {
        const char* typed;
        int16_t height;
    } entries[] = {{"24", 24}, {"40", 32}, {"17", 17}, {"1", 1}, {"32", 32}, {"16", 16}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed);
        enterHeight(e.typed);
        EXPECT_EQ(workspace.charHeight, e.height);
        EXPECT_EQ(whole.glyphCount, 512);
        for (int g = 0; g < 512; ++g)
            for (int r = 0; r < 32; ++r)
                ASSERT_EQ(glyphRows(&whole, g)[r], r < 16 ? static_cast<uint8_t>(g + r * 7) : 0)
                    << g << "," << r;
    }
}

TEST_F(WholeFontCommandsTest, ShiftsMoveEveryGlyph) {
    workspace.charHeight = 16;
    shiftFontUp();
    for (int g = 0; g < 512; ++g)
        for (int r = 0; r < 16; ++r)
            ASSERT_EQ(glyphRows(&whole, g)[r], r == 15 ? 0 : static_cast<uint8_t>(g + (r + 1) * 7))
                << g << "," << r;
    shiftFontDown();
    for (int g = 0; g < 512; ++g)
        for (int r = 0; r < 16; ++r)
            ASSERT_EQ(glyphRows(&whole, g)[r], r == 0 ? 0 : static_cast<uint8_t>(g + r * 7))
                << g << "," << r;
}

}  // namespace
