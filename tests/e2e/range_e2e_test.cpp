// Ranges of glyphs in the browser through the real editor, headless: how a
// range is made and dropped, what the panel and the info box show of it,
// and the commands on every glyph of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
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

// --- operations on every glyph of a range, against a plain model ---------------
constexpr int height = 9;
using Rows = std::vector<uint8_t>;  // one glyph's rows in use
using Font = std::vector<Rows>;

// Rows with no symmetry, different in every glyph.
Font patternFont() {
    Font font(256, Rows(height));
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < height; ++r) font[g][r] = static_cast<uint8_t>(g * 37 + r * 11 + 5);
    return font;
}

std::string fontFileOf(const Font& font) {
    std::string bytes(fontFileIdText, fontFileIdBytes);
    bytes += static_cast<char>(fontFileEndOfText);
    for (const Rows& rows : font) bytes.append(rows.begin(), rows.end());
    return bytes;
}

Font fontFromFile(const std::string& bytes) {
    Font font(256, Rows(height));
    if (bytes.size() != static_cast<size_t>(fontFileHeaderBytes + 256 * height)) return {};
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < height; ++r) font[g][r] = bytes[fontFileHeaderBytes + g * height + r];
    return font;
}

// Where two fonts differ first, or "".
std::string difference(const Font& a, const Font& b) {
    if (a.size() != b.size())
        return "glyph counts " + std::to_string(a.size()) + ", " + std::to_string(b.size());
    for (size_t g = 0; g < a.size(); ++g)
        for (size_t r = 0; r < a[g].size(); ++r)
            if (a[g][r] != b[g][r])
                return "glyph " + std::to_string(g) + " row " + std::to_string(r) + ": " +
                       std::to_string(a[g][r]) + ", not " + std::to_string(b[g][r]);
    return "";
}

// The font after `keys` (the pattern font loaded first), saved as a font file.
Font fontAfter(const std::string& keys) {
    TempDir dir;
    writeFile(dir / "in.fnt", fontFileOf(patternFont()));
    const EditorRun run =
        runEditorScript(dir, "F4 \"in.fnt\" Enter " + keys + " F6 \"out.fnt\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    return fontFromFile(readFile(dir / "out.fnt"));
}

uint8_t reversed(uint8_t v) {
    uint8_t out = 0;
    for (int k = 0; k < 8; ++k)
        if (v & (1 << k)) out |= static_cast<uint8_t>(0x80 >> k);
    return out;
}

// What each operation does to one glyph's rows, written plainly; `row` is
// the glyph editor's cursor row.
using Model = std::function<Rows(Rows, int row)>;
const Model invert = [](Rows r, int) {
    for (auto& v : r) v = static_cast<uint8_t>(~v);
    return r;
};
const Model clear = [](Rows r, int) { return Rows(r.size()); };
const Model flipVertical = [](Rows r, int) { return Rows(r.rbegin(), r.rend()); };
const Model flipHorizontal = [](Rows r, int) {
    for (auto& v : r) v = reversed(v);
    return r;
};
const Model up = [](Rows r, int) {
    r.erase(r.begin());
    r.push_back(0);
    return r;
};
const Model down = [](Rows r, int) {
    r.pop_back();
    r.insert(r.begin(), 0);
    return r;
};
const Model slideUp = [](Rows r, int) {
    std::rotate(r.begin(), r.begin() + 1, r.end());
    return r;
};
const Model slideDown = [](Rows r, int) {
    std::rotate(r.rbegin(), r.rbegin() + 1, r.rend());
    return r;
};
const Model slideLeft = [](Rows r, int) {
    for (auto& v : r) v = static_cast<uint8_t>((v << 1) | (v >> 7));
    return r;
};
const Model slideRight = [](Rows r, int) {
    for (auto& v : r) v = static_cast<uint8_t>((v >> 1) | ((v & 1) << 7));
    return r;
};
const Model bold = [](Rows r, int) {
    for (auto& v : r) v = static_cast<uint8_t>(v | (v >> 1));
    return r;
};
const Model insertRow = [](Rows r, int row) {
    r.insert(r.begin() + row, 0);
    r.pop_back();
    return r;
};
const Model deleteRow = [](Rows r, int row) {
    r.erase(r.begin() + row);
    r.push_back(0);
    return r;
};

struct Operation {
    const char* key;
    Model model;
};

const Operation rangeOperations[] = {
    {"I", invert},
    {"c", clear},
    {"V", flipVertical},
    {"h", flipHorizontal},
    {"U", up},
    {"D", down},
    {"Ctrl+Up", slideUp},
    {"Ctrl+Down", slideDown},
    {"Ctrl+Left", slideLeft},
    {"Ctrl+Right", slideRight},
    {"B", bold},
};

// The range 21h-24h made backwards (from glyph 36 to 33), then the key.
TEST(RangeOperations, ChangeEveryGlyphOfTheRangeAndAreOneStepEach) {
    const Font original = patternFont();
    const std::string range = "Shift+Left Shift+Left Shift+Left";
    const std::string toGlyph36 = "Down Left Right Right Right";
    for (const Operation& op : rangeOperations) {
        SCOPED_TRACE(op.key);
        Font expected = original;
        for (int g = 33; g <= 36; ++g) expected[g] = op.model(expected[g], 0);
        EXPECT_EQ(difference(fontAfter(toGlyph36 + " " + range + " " + op.key), expected), "");
        EXPECT_EQ(
            difference(fontAfter(toGlyph36 + " " + range + " " + op.key + " Ctrl+Z"), original),
            "");
        // Without a range the browser's letters and Ctrl+arrows do nothing.
        EXPECT_EQ(difference(fontAfter(toGlyph36 + " " + op.key), original), "");
    }
}

// In the glyph editor on its glyph (glyph 2), the cursor on row 2 (for Ins and Del).
TEST(RangeOperations, ChangeTheGlyphEditorsGlyph) {
    const Font original = patternFont();
    std::vector<Operation> operations(std::begin(rangeOperations), std::end(rangeOperations));
    operations.push_back({"Ins", insertRow});
    operations.push_back({"Del", deleteRow});
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.key);
        Font expected = original;
        expected[2] = op.model(expected[2], 2);
        EXPECT_EQ(
            difference(fontAfter("Right Right Enter Down Down " + std::string(op.key) + " Esc"),
                       expected),
            "");
        EXPECT_EQ(difference(fontAfter("Right Right Enter Down Down " + std::string(op.key) +
                                       " Ctrl+Z Esc"),
                             original),
                  "");
    }
}

}  // namespace
