// F10: the font as text in the adapter's text mode, and back to the working
// screen as it was, through the real editor headless.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

// The text of a text-mode screen's row from `column`, read by matching each
// cell (`dots` wide, `scale` times, 14 lines) against the 8x14 ROM set in
// which the start-up font draws: the preview shows the font being edited.
std::string previewText(const host::IndexedImage& screen, int row, int column, int length,
                        int dots = 9, int scale = 1) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        const int left = (column + k) * dots * scale;
        uint8_t rows[14] = {};
        uint8_t background = screen.at(left, row * 14);
        // A blank cell reads as a space (before the other blank glyphs).
        // The background is the colour of the cell's ninth column on a VGA
        // or of a pixel no glyph row lights; a lit pixel differs from it.
        if (dots == 9) background = screen.at(left + 8 * scale, row * 14);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                if (screen.at(left + x * scale, row * 14 + y) != background)
                    rows[y] |= static_cast<uint8_t>(0x80 >> x);
        char found = '?';
        for (int c = ' '; c < 256 + ' '; ++c)
            if (std::memcmp(rows, host::romFont8x14 + 14 * (c & 0xFF), 14) == 0) {
                found = static_cast<char>(c);
                break;
            }
        out += found;
    }
    return out;
}

EditorRun run(const std::string& script, const std::string& adapter = "vga") {
    TempDir dir;
    return runEditorScript(dir, script, adapter);
}

// The page in each mode the keys give: the first row says the font, its
// height and the mode; the table's rows start with their codes; the screen
// has the mode's own size.
TEST(Preview, ShowsTheTestPageInEachMode) {
    const struct {
        const char* keys;
        const char* adapter;
        int width, height, dots, scale;
        const char* firstRow;
    } cases[] = {
        {"F10", "vga", 720, 400, 9, 1, "EGA (8x14)  8x14  80x28 text, 9-dot"},
        {"F10 F9", "vga", 640, 400, 8, 1, "EGA (8x14)  8x14  80x28 text, 8-dot"},
        {"F10 Tab", "vga", 720, 400, 9, 2, "EGA (8x14)  8x14  40x28 text, 9-dot"},
        {"F10 Tab F9", "vga", 640, 400, 8, 2, "EGA (8x14)  8x14  40x28 text, 8-dot"},
        {"F10", "ega", 640, 350, 8, 1, "EGA (8x14)  8x14  80x25 text, 8-dot"},
        {"F10 F9", "ega", 640, 350, 8, 1, "EGA (8x14)  8x14  80x25 text, 8-dot"},
        {"Enter F10", "vga", 720, 400, 9, 1, "EGA (8x14)  8x14  80x28 text, 9-dot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + std::string(" on ") + c.adapter);
        const EditorRun r = run(std::string("x ") + c.keys, c.adapter);
        ASSERT_EQ(r.screen.width, c.width);
        ASSERT_EQ(r.screen.height, c.height);
        const std::string first = c.firstRow;
        EXPECT_EQ(previewText(r.screen, 0, 0, static_cast<int>(first.size()), c.dots, c.scale),
                  first);
        EXPECT_EQ(previewText(r.screen, 2, 0, 8, c.dots, c.scale), "   0 1 2");
        EXPECT_EQ(previewText(r.screen, 7, 0, 6, c.dots, c.scale), "40 @ A");
    }
}

// At 40 columns the page comes in two halves that PgDn and PgUp turn, each
// whole in 25 rows: the table, then the sample and the box drawing. In 80
// columns PgDn changes nothing.
TEST(Preview, At40ColumnsTheHalvesShowTheTableThenTheSampleWhole) {
    const std::string table = "x F10 Tab", sample = table + " PgDn";
    const struct {
        std::string keys;
        int row;
        std::string text;
    } cases[] = {
        {table, 0, "EGA (8x14)  8x14  40x25 text, 8-dot  1/2"},
        {table, 2, "   0 1 2 3 4 5 6 7 8 9 A B C D E F"},
        {table, 18, "F0 \xF0 \xF1"},
        {table, 19, "      "},
        {sample + " PgUp", 18, "F0 \xF0 \xF1"},
        {sample, 0, "EGA (8x14)  8x14  40x25 text, 8-dot  2/2"},
        {sample, 2, "The quick brown fox jumps over the lazy "},
        {sample, 3, "dog. THE QUICK BROWN FOX JUMPS OVER THE "},
        {sample, 4, "LAZY DOG. 0123456789 !\"#$%&'()*+,-./:; "},
        {sample, 5, "<=>?@[\\]^_`{|}~ "},
        {sample, 7, "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB"},
        {sample, 10, "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9  \xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC"},
        {sample, 18, "      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + " row " + std::to_string(c.row));
        const EditorRun r = run(c.keys, "ega");
        EXPECT_EQ(previewText(r.screen, c.row, 0, static_cast<int>(c.text.size()), 8, 2), c.text);
    }
    EXPECT_EQ(run("x F10 PgDn PgUp").screen.pixels, run("x F10").screen.pixels);
}

// F8 steps through the colour pairs, the background showing in a cell's
// first pixel; the bright white background of the fifth is there only with
// blinking off; a sixth press is back at the first.
TEST(Preview, F8ChangesTheColours) {
    const uint8_t backgrounds[] = {0, 7, 1, 0, 15, 0};
    std::string keys = "x F10";
    for (uint8_t background : backgrounds) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(run(keys).screen.at(1, 1), background);
        keys += " F8";
    }
}

// The typed line takes printable keys and Backspace, and is kept for the
// next preview.
TEST(Preview, TheTypedLineIsKeptForTheNextPreview) {
    const EditorRun r = run("x F10 a b c d Backspace Esc Right F10");
    EXPECT_EQ(previewText(r.screen, 27, 0, 5), "> abc");
    // The text cursor after it, as the adapter shows it: lines 13 and 14 of
    // the cell (the mode set's; a 14-line cell has the first), every dot in
    // the ink.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(r.screen.at(5 * 9 + x, 27 * 14 + y), y == 13 ? 7 : 0) << x << "," << y;
}

// Back from the preview the working screen is byte for byte what it was,
// in the browser and in the glyph editor, with an edit under way and undo
// steps on either side, after a height change, on a VGA and an EGA.
TEST(Preview, TheWorkingScreenComesBackAsItWas) {
    const struct {
        const char* before;
        const char* preview;
        const char* after;
        const char* adapter;
    } cases[] = {
        {"x Right Right Down", "F10 Esc", "", "vga"},
        {"x Right Enter Space Down Space", "F10 Tab F9 F8 a Esc", "", "vga"},
        {"x Right Enter Space Ctrl+Z", "F10 F10", "Ctrl+Y Space", "vga"},
        {"x Enter Space Esc Right Right", "F10 F10", "Ctrl+Z", "vga"},
        {"x F7 \"10\" Enter Enter Down", "F10 Esc", "Ctrl+Z", "vga"},
        {"x Right Enter Space", "F10 F9 Esc", "Esc", "ega"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + c.preview + " | " + c.after);
        const std::string plain = std::string(c.before) + " " + c.after;
        const std::string previewed = std::string(c.before) + " " + c.preview + " " + c.after;
        const EditorRun a = run(plain, c.adapter);
        const EditorRun b = run(previewed, c.adapter);
        ASSERT_EQ(a.screen.width, 640);
        ASSERT_EQ(b.screen.width, 640);
        int differing = 0;
        std::string first;
        for (size_t i = 0; i < a.screen.pixels.size(); ++i)
            if (a.screen.pixels[i] != b.screen.pixels[i] && differing++ == 0)
                first = "(" + std::to_string(i % 640) + "," + std::to_string(i / 640) + ")";
        EXPECT_EQ(differing, 0) << "first at " << first;
    }
}

}  // namespace
