// The key help page (?) through the real editor, headless: its lines come
// from the command tables, and any key gives back the working screen as it
// was, in the browser and in the glyph editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

// Text of the VGA's 80 x 25 text screen (9-dot cells of the 8x16 ROM set).
std::string pageText(const host::IndexedImage& screen, int row, int column, int length) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        const int left = (column + k) * 9, top = row * 16;
        const uint8_t background = screen.at(left + 8, top);
        uint8_t rows[16] = {};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (screen.at(left + x, top + y) != background)
                    rows[y] |= static_cast<uint8_t>(0x80 >> x);
        char found = '~';
        for (int c = ' '; c < 127; ++c)
            if (std::memcmp(rows, host::romFont8x16 + 16 * c, 16) == 0) {
                found = static_cast<char>(c);
                break;
            }
        out += found;
    }
    return out;
}

EditorRun run(const std::string& keys) {
    TempDir dir;
    return runEditorScript(dir, keys + "\n");
}

TEST(KeyHelp, ListsBothTablesAndTheMouse) {
    for (const char* keys : {"?", "Enter ?"}) {
        SCOPED_TRACE(keys);
        const EditorRun r = run(keys);
        ASSERT_EQ(r.screen.width, 720);
        ASSERT_EQ(r.screen.height, 400);
        EXPECT_EQ(pageText(r.screen, 1, 0, 12), "Font browser");
        EXPECT_EQ(pageText(r.screen, 1, 40, 12), "Glyph editor");
        EXPECT_EQ(pageText(r.screen, 2, 0, 38), "F1 F2 F3      load ROM 8x8, 8x14, 8x16");
        EXPECT_EQ(pageText(r.screen, 2, 40, 34), "arrows        move the edit cursor");
        // The keys the legends have no room for are there too.
        EXPECT_EQ(pageText(r.screen, 11, 0, 26), "Shift+arrows  mark a range");
        EXPECT_EQ(pageText(r.screen, 16, 40, 32), "Del           delete the cursor'");
        EXPECT_EQ(pageText(r.screen, 22, 0, 6), "Mouse,");
    }
}

TEST(KeyHelp, AnyKeyGivesTheWorkingScreenBack) {
    for (const std::string keys : {"Right Shift+Right", "Right Enter Down Space"}) {
        SCOPED_TRACE(keys);
        const EditorRun before = run(keys);
        for (const char* back : {"x", "Esc", "F1"}) {
            const EditorRun after = run(keys + " ? " + back);
            EXPECT_EQ(after.screen.pixels, before.screen.pixels) << back;
        }
    }
}

}  // namespace
