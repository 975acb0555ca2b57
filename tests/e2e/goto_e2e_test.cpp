// Ctrl+G through the real editor, headless: a typed character, a glyph
// number or a code point selects its glyph; one the font lacks gives the
// message and leaves the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"

namespace {

// A PSF of 512 glyphs whose glyph g stands for U+0400 + g.
std::string cyrillicPsf() {
    fontformats::Font font;
    font.height = 14;
    font.table = fontformats::Table::unicode;
    font.glyphs.resize(512);
    for (int g = 0; g < 512; ++g) font.glyphs[g].characters = {std::u32string(1, 0x400 + g)};
    std::vector<uint8_t> bytes;
    fontformats::writePsf(font, false, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST(GoTo, SelectsTheGlyphNamedOrSaysTheFontLacksIt) {
    const struct {
        const char* keys;
        int selected;   // the place in the panel
        int bankStart;  // the info box's glyphs line says the bank
        bool lacking;   // the message stands (the script ends at it)
    } cases[] = {
        // The 8x14 ROM set, by code page 437: 'A' is glyph 65, 'é' 130.
        {"Ctrl+G \"A\" Enter", 65, 0, false},
        {"Ctrl+G \"é\" Enter", 130, 0, false},
        {"Ctrl+G \"U+00e9\" Enter", 130, 0, false},
        {"Ctrl+G \"7f\" Enter", 127, 0, false},
        {"Right Ctrl+G \"U+0416\" Enter", 1, 0, true},
        {"Right Ctrl+G \"1F0\" Enter", 1, 0, true},
        {"Right Ctrl+G \"zz\" Enter", 1, 0, true},
        {"Right Ctrl+G Enter", 1, 0, false},
        // A font of its own table, across banks.
        {"F4 \"cyr.psf\" Enter Ctrl+G \"U+0416\" Enter", 0x16, 0, false},
        {"F4 \"cyr.psf\" Enter Ctrl+G \"1F0\" Enter", 0xF0, 256, false},
        {"F4 \"cyr.psf\" Enter Ctrl+G \"U+05F0\" Enter", 0xF0, 256, false},
        {"F4 \"cyr.psf\" Enter Right Ctrl+G \"A\" Enter", 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TempDir dir;
        writeFile(dir / "cyr.psf", cyrillicPsf());
        const EditorRun run = runEditorScript(dir, std::string(c.keys) + "\n");
        ASSERT_EQ(run.run.exitStatus, 3) << run.run.err;
        EXPECT_TRUE(boxAround(run.screen, c.selected, 7));
        EXPECT_EQ(screenText(run.screen, 22, 2, 38),
                  c.lacking ? "ERROR: The font has no glyph for that."
                            : "F6 Save As Bin  F7 Set Height    F8 Up");
        if (c.bankStart) EXPECT_EQ(screenText(run.screen, 18, 15, 20), "glyphs 256-511 of 51");
    }
}

}  // namespace
