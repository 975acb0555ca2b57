// The glyph editor and the whole-font commands driven through the real
// editor, headless, by a key script; the screen dump shows the outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

// Runs glymora with the key script and returns the screen it ends on.
host::IndexedImage runWithKeys(const std::string& script) {
    TempDir dir;
    EditorRun result = runEditorScript(dir, script);
    EXPECT_EQ(result.run.exitStatus, 3) << result.run.err;
    return result.screen;
}

std::string textAt(const host::IndexedImage& screen, int row, int column, int length) {
    return screenText(screen, row, column, length);
}

// Checks the panel slot of character c against glyph rows (rows at and beyond
// `height` must be black).
void expectSlot(const host::IndexedImage& screen, int c, const uint8_t* glyph, int height) {
    const int x0 = 108 + 16 * (c % 33);
    const int y0 = 8 + 20 * (c / 33);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 8; ++i) {
            uint8_t want = 0;
            if (j < height) want = (glyph[j] & (0x80 >> i)) ? 15 : 7;
            ASSERT_EQ(screen.at(x0 + i, y0 + j), want) << "slot pixel " << i << "," << j;
        }
}

TEST(GlyphEditorEndToEnd, EditedGlyphShowsInPanelAndGrid) {
    // Select '#' (two right, one down), clear it, set three pixels, flip it.
    const auto screen = runWithKeys(
        "Right Right Down Enter\n"
        "c Space Right Space Down Space H\n"
        "Esc\n");
    const uint8_t glyph[16] = {0x03, 0x02};
    expectSlot(screen, 35, glyph, 14);

    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) {
            const int x0 = 16 + 8 * i;
            const int y0 = 28 + 14 * j;
            const bool lit = (glyph[j] & (0x80 >> i)) != 0;
            ASSERT_EQ(screen.at(x0 + 4, y0 + 7), lit ? 7 : 0) << "cell " << i << "," << j;
            ASSERT_EQ(screen.at(x0, y0 + 5), 7) << "outline of cell " << i << "," << j;
        }
    // Back in the browser the grid is drawn whole again: no cursor remains.
    for (int y = 4; y <= 266; ++y)
        for (int x = 0; x <= 97; ++x) {
            const uint8_t p = screen.at(x, y);
            ASSERT_TRUE(p != 4 && p != 12) << "cursor pixel left at " << x << "," << y;
        }
}

TEST(GlyphEditorEndToEnd, SetHeightAndShiftDownRedrawPanel) {
    const auto screen = runWithKeys("F7 \"10\" Enter F9\n");
    EXPECT_EQ(textAt(screen, 16, 15, 19), "CHARACTER HEIGHT 10");
    uint8_t glyph[16] = {};
    for (int r = 1; r < 10; ++r) glyph[r] = host::romFont8x14[14 * 'A' + r - 1];
    expectSlot(screen, 'A', glyph, 10);
}

// Glyphs of 1 to 32 rows in the real editor: the cursor keys and a click
// reach the same cell of every height's grid (the screens the same, the
// cell lit in the grid and in the panel slot, at half height above 16
// rows), and the saved font has that pixel in that row.
TEST(GlyphEditorEndToEnd, EveryRowOfEveryHeightByKeysAndByTheMouse) {
    const struct {
        int height, cellRows, column, row;
    } cases[] = {{1, 14, 7, 0},  {17, 13, 7, 16}, {17, 13, 2, 9},
                 {24, 9, 0, 23}, {32, 7, 7, 31},  {32, 7, 3, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.height << " cell " << c.column << "," << c.row);
        const std::string open = "F7 \"" + std::to_string(c.height) + "\" Enter Enter";
        std::string moves;
        for (int k = 0; k < c.row; ++k) moves += " Down";
        for (int k = 0; k < c.column; ++k) moves += " Right";
        const int x0 = 16 + 8 * c.column, y0 = 28 + c.cellRows * c.row;
        TempDir keysDir, mouseDir;
        const EditorRun byKeys = runEditorScript(keysDir, open + moves + " Space");
        const EditorRun byMouse =
            runEditorScript(mouseDir, open + " Click(" + std::to_string(x0 + 4) + "," +
                                          std::to_string(y0 + c.cellRows / 2) + ")");
        ASSERT_EQ(byKeys.run.exitStatus, 3) << byKeys.run.err;
        ASSERT_EQ(byMouse.run.exitStatus, 3) << byMouse.run.err;
        EXPECT_TRUE(byKeys.screen.pixels == byMouse.screen.pixels);
        EXPECT_EQ(byKeys.screen.at(x0 + 1, y0 + 1), 7);
        EXPECT_EQ(byKeys.screen.at(x0 + 1, 28 + c.cellRows * c.height + 1), 0);
        const int slotRow = c.height > 16 ? c.row / 2 : c.row;
        EXPECT_EQ(byKeys.screen.at(108 + c.column, 8 + slotRow), 15);

        TempDir saveDir;
        const EditorRun saved =
            runEditorScript(saveDir, open + moves + " Space Esc F6 \"t.fnt\" Enter");
        const std::string font = readFile(saveDir / "t.fnt");
        ASSERT_EQ(font.size(), 49u + 256u * c.height) << saved.run.err;
        for (int r = 0; r < c.height; ++r)
            EXPECT_EQ(static_cast<uint8_t>(font[49 + r]), r == c.row ? 0x80 >> c.column : 0)
                << "row " << r;
    }
}

}  // namespace
