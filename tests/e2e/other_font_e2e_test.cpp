// Ctrl+F4 through the real editor, headless: glyphs taken from another font
// by character or by number, cut or padded to the height, one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"

namespace {

constexpr int romHeight = 14;

// A PSF of 256 glyphs of `height` rows, glyph g's row r being g + r; with
// `table`, glyphs 100 to 125 stand for 'Z' down to 'A' and no other has a
// character.
std::string otherPsf(int height, bool table) {
    fontformats::Font font;
    font.height = height;
    font.table = table ? fontformats::Table::unicode : fontformats::Table::none;
    font.glyphs.resize(256);
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < height; ++r) font.glyphs[g].rows[r] = static_cast<uint8_t>(g + r);
    if (table)
        for (int k = 0; k < 26; ++k)
            font.glyphs[100 + k].characters = {std::u32string(1, U'Z' - k)};
    std::vector<uint8_t> bytes;
    fontformats::writePsf(font, false, bytes);
    return std::string(bytes.begin(), bytes.end());
}

struct Result {
    std::string rows;  // the 256 glyphs of 14 rows saved
    std::string err;
};

Result run(const std::string& psf, const std::string& keys) {
    TempDir dir;
    writeFile(dir / "other.psf", psf);
    const EditorRun r = runEditorScript(dir, keys + " F6 \"out.fnt\" Enter\n");
    EXPECT_EQ(r.run.exitStatus, 3) << r.run.err;
    const std::string saved = readFile(dir / "out.fnt");
    EXPECT_EQ(saved.size(), static_cast<size_t>(fontFileHeaderBytes + 256 * romHeight));
    return {saved.substr(fontFileHeaderBytes), r.run.err};
}

uint8_t rowOf(const std::string& rows, int glyph, int row) {
    return static_cast<uint8_t>(rows[glyph * romHeight + row]);
}

TEST(OtherFont, TakesTheRangesGlyphsByCharacterCutToTheHeight) {
    const Result plain = run(otherPsf(16, true), "");
    const Result taken =
        run(otherPsf(16, true), "Ctrl+G \"A\" Enter Shift+Down Ctrl+F4 \"other.psf\" Enter");
    // 'A' to 'b' (65 to 98): 'A' to 'Z' came (glyph 125 - k for 'A' + k).
    for (int g = 0; g < 256; ++g) {
        for (int r = 0; r < romHeight; ++r) {
            const bool came = g >= 'A' && g <= 'Z';
            EXPECT_EQ(rowOf(taken.rows, g, r),
                      came ? static_cast<uint8_t>(125 - (g - 'A') + r) : rowOf(plain.rows, g, r))
                << "glyph " << g << " row " << r;
        }
    }
    EXPECT_NE(taken.err.find("26 glyphs came from other.psf, 8 missing; its 16 rows cut to 14"),
              std::string::npos)
        << taken.err;
    // One step: its undo gives the font as it was.
    const Result undone = run(otherPsf(16, true),
                              "Ctrl+G \"A\" Enter Shift+Down Ctrl+F4 "
                              "\"other.psf\" Enter Ctrl+Z");
    EXPECT_EQ(undone.rows, plain.rows);
}

TEST(OtherFont, TakesEveryGlyphByNumberWithoutTablesPaddedWithBlankRows) {
    const Result taken = run(otherPsf(8, false), "Ctrl+F4 \"other.psf\" Enter");
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < romHeight; ++r)
            EXPECT_EQ(rowOf(taken.rows, g, r), r < 8 ? static_cast<uint8_t>(g + r) : 0)
                << "glyph " << g << " row " << r;
    EXPECT_NE(taken.err.find("256 glyphs came from other.psf, 0 missing; its 8 rows padded to 14"),
              std::string::npos)
        << taken.err;
}

TEST(OtherFont, AFileThatCannotBeReadChangesNothing) {
    const Result plain = run(otherPsf(16, true), "");
    const Result taken = run(otherPsf(16, true), "Ctrl+F4 \"none.psf\" Enter Enter");
    EXPECT_EQ(taken.rows, plain.rows);
}

}  // namespace
