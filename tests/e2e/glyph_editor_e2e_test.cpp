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

}  // namespace
