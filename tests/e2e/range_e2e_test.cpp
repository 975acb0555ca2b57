// Ranges of glyphs in the browser through the real editor, headless: how a
// range is made and dropped, what the panel and the info box show of it,
// and the commands on every glyph of it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/run_program.h"

namespace {

constexpr uint8_t markColour = 9;  // light blue
constexpr uint8_t boxColour = 7;

// The info box's last line (text row 18 from column 15), blanks cut off.
std::string infoLine(const host::IndexedImage& screen) {
    std::string text = screenText(screen, 18, 15, 40);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A slot's middle (glyph c of the panel shown).
std::string slot(int c) {
    return std::to_string(108 + 16 * (c % 33) + 4) + "," + std::to_string(8 + 20 * (c / 33) + 8);
}

struct RangeCase {
    const char* what;
    std::string keys;
    int first, last;  // the places marked in the panel (with the selected one), or -1
    int selected;
    const char* info;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.what;
}

class RangeMaking : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeMaking, MarksThePanelAndSaysTheRangeInTheInfoBox) {
    const RangeCase& c = GetParam();
    TempDir dir;
    const EditorRun run = runEditorScript(dir, c.keys + "\n");
    ASSERT_EQ(run.run.exitStatus, 3) << run.run.err;
    EXPECT_EQ(infoLine(run.screen), c.info);
    EXPECT_TRUE(boxAround(run.screen, c.selected, boxColour));
    for (int place = 0; place < 256; ++place) {
        if (place == c.selected) continue;
        const bool in = place >= c.first && place <= c.last;
        EXPECT_TRUE(boxAround(run.screen, place, in ? markColour : 0)) << "place " << place;
    }
    // The editor is still in the browser: its legend stands.
    EXPECT_EQ(screenText(run.screen, 22, 2, 14), "F6 Save As Bin");
}

INSTANTIATE_TEST_SUITE_P(
    Browser, RangeMaking,
    ::testing::Values(
        // 'A' is glyph 65, the last of panel row 1.
        RangeCase{"Shift+Down from A", "Click(" + slot(65) + ") Shift+Down Shift+Right", 65, 98, 98,
                  "range 41h-62h (34 glyphs)"},
        RangeCase{"Shift+Right and back", "Shift+Right Shift+Right Shift+Right Shift+Left", 0, 2, 2,
                  "range 00h-02h (3 glyphs)"},
        // From the first column Shift+Left goes no further, as Left.
        RangeCase{"backwards", "Down Down Shift+Up Shift+Left", 33, 66, 33,
                  "range 21h-42h (34 glyphs)"},
        RangeCase{"back to where it started", "Right Shift+Right Shift+Left", 1, 1, 1,
                  "range 01h-01h (1 glyph)"},
        RangeCase{"an arrow drops it", "Shift+Right Shift+Right Right", -1, -1, 3, ""},
        RangeCase{"Esc drops it and stays", "Shift+Down Esc", -1, -1, 33, ""},
        RangeCase{"a new one after a drop", "Shift+Right Right Shift+Right", 2, 3, 3,
                  "range 02h-03h (2 glyphs)"},
        RangeCase{"a drag over the panel", "Drag(" + slot(3) + "," + slot(37) + ")", 3, 37, 37,
                  "range 03h-25h (35 glyphs)"},
        RangeCase{"Shift+Click", "Right Shift+Click(" + slot(40) + ")", 1, 40, 40,
                  "range 01h-28h (40 glyphs)"},
        RangeCase{"a plain click drops it", "Shift+Right Click(" + slot(40) + ")", -1, -1, 40, ""},
        // Glyph numbers are the whole font's.
        RangeCase{"in the second bank", "PgDn y Shift+Right Shift+Right", 0, 2, 2,
                  "range 100h-102h (3 glyphs)"},
        RangeCase{"across banks", "Right Shift+Right PgDn y Shift+Right", 0, 2, 3,
                  "range 01h-103h (259 glyphs)"}));

// The glyph editor opens without the range, and the browser comes back
// without it.
TEST(Range, EnterOpensTheSelectedGlyphAlone) {
    TempDir dir;
    const EditorRun run = runEditorScript(dir, "Shift+Right Shift+Right Enter Esc\n");
    ASSERT_EQ(run.run.exitStatus, 3);
    EXPECT_EQ(infoLine(run.screen), "");
    EXPECT_TRUE(boxAround(run.screen, 0, 0));
    EXPECT_TRUE(boxAround(run.screen, 1, 0));
    EXPECT_TRUE(boxAround(run.screen, 2, boxColour));
}

}  // namespace
