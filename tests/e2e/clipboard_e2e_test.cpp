// Copy and paste of ranges through the real editor, headless: glyphs go from
// one font into another with their Unicode characters, read back from the
// PSF the editor saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"

namespace {

using fontformats::Font;

// A PSF of 256 glyphs of 14 rows: glyph g has every row g; glyphs 0 to 31
// stand for the Cyrillic capitals U+0410 to U+042F, the rest for private
// characters U+E000 + g.
std::string cyrillicPsf() {
    Font font;
    font.height = 14;
    font.table = fontformats::Table::unicode;
    font.glyphs.resize(256);
    for (int g = 0; g < 256; ++g) {
        for (int r = 0; r < 14; ++r) font.glyphs[g].rows[r] = static_cast<uint8_t>(g);
        font.glyphs[g].characters = {std::u32string(1, g < 32 ? 0x410 + g : 0xE000 + g)};
    }
    std::vector<uint8_t> bytes;
    fontformats::writePsf(font, false, bytes);
    return std::string(bytes.begin(), bytes.end());
}

Font readPsfFile(const std::filesystem::path& path) {
    const std::string bytes = readFile(path);
    const fontformats::ReadResult read = fontformats::readPsf(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(read.error, "");
    return read.font;
}

// The font `keys` leave, saved as out.psf, and the editor's standard error.
struct Saved {
    Font font;
    std::string err;
};

Saved runAndSave(const std::string& keys) {
    TempDir dir;
    writeFile(dir / "cyr.psf", cyrillicPsf());
    const EditorRun run = runEditorScript(dir, keys + " F6 \"out.psf\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    return {readPsfFile(dir / "out.psf"), run.run.err};
}

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += " " + key;
    return keys;
}

const std::string loadCyrillic = "F4 \"cyr.psf\" Enter";
// Glyphs 3 to 6 (Г Д Е Ж) of the Cyrillic font to the clipboard.
const std::string copyFourCyrillic =
    loadCyrillic + " Right Right Right Shift+Right Shift+Right " + "Shift+Right Ctrl+C";

TEST(Clipboard, ARangeGoesIntoAnotherFontWithItsCharacters) {
    // Into the 8x14 ROM set at glyph 200 (panel row 6, column 2); the
    // selection is at glyph 6.
    const Saved saved = runAndSave(copyFourCyrillic + " F2" + repeated("Left", 6) +
                                   repeated("Down", 6) + " Right Right Ctrl+V");
    ASSERT_EQ(saved.font.glyphs.size(), 256u);
    for (int i = 0; i < 4; ++i) {
        const fontformats::Glyph& g = saved.font.glyphs[200 + i];
        for (int r = 0; r < 14; ++r) EXPECT_EQ(g.rows[r], 3 + i) << "glyph " << 200 + i;
        EXPECT_EQ(g.characters, std::vector<std::u32string>{std::u32string(1, 0x413 + i)});
    }
    // The glyphs around keep theirs: code page 437's.
    EXPECT_EQ(saved.font.glyphs[199].characters, std::vector<std::u32string>{U"\u255F"});
    EXPECT_EQ(saved.font.glyphs[204].characters, std::vector<std::u32string>{U"\u2560"});
}

TEST(Clipboard, APasteInTheSameFontLeavesTheCharactersWhereTheyAre) {
    const Saved saved = runAndSave(copyFourCyrillic + " Right Ctrl+V");
    for (int i = 0; i < 4; ++i) {
        const fontformats::Glyph& g = saved.font.glyphs[7 + i];
        EXPECT_EQ(g.rows[0], 3 + i);
        EXPECT_EQ(g.characters, std::vector<std::u32string>{std::u32string(1, 0x410 + 7 + i)});
    }
}

TEST(Clipboard, APasteIsOneStepAndItsUndoTakesTheCharactersBack) {
    const Saved undone = runAndSave(copyFourCyrillic + " F2 Right Right Ctrl+V Ctrl+Z");
    const Saved plain = runAndSave("F2");
    EXPECT_EQ(undone.font.glyphs, plain.font.glyphs);
}

TEST(Clipboard, GlyphsPastTheFontsEndAreLeftOutAndSaidSo) {
    // From glyph 6 to 253 (panel row 7, column 22).
    const Saved saved =
        runAndSave(copyFourCyrillic + repeated("Down", 7) + repeated("Right", 16) + " Ctrl+V");
    ASSERT_EQ(saved.font.glyphs.size(), 256u);
    EXPECT_EQ(saved.font.glyphs[253].rows[0], 3);
    EXPECT_EQ(saved.font.glyphs[254].rows[0], 4);
    EXPECT_EQ(saved.font.glyphs[255].rows[0], 5);
    EXPECT_NE(saved.err.find("pasted 3 glyphs; 1 past the font's end left out"), std::string::npos)
        << saved.err;
}

}  // namespace
