// Undo, redo, copy and paste through the real editor, headless: after a
// change and Ctrl+Z the screen is the one before the change, after Ctrl+Y
// the one after it.
#include <gtest/gtest.h>

#include <string>

#include "fontfile/font_file.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

// A 9-row font file whose glyph c has every row c.
std::string nineRowFont() {
    std::string bytes(fontFileIdText, fontFileIdBytes);
    bytes += static_cast<char>(fontFileEndOfText);
    for (int c = 0; c < 256; ++c) bytes.append(9, static_cast<char>(c));
    return bytes;
}

host::IndexedImage screenAfter(const std::string& script) {
    TempDir dir;
    writeFile(dir / "nine.fnt", nineRowFont());
    EditorRun run = runEditorScript(dir, script + "\n");
    EXPECT_EQ(run.run.exitStatus, 3) << script << ": " << run.run.err;
    return run.screen;
}

// Where two screens differ first, or "" when they are the same.
std::string difference(const host::IndexedImage& a, const host::IndexedImage& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(a.at(x, y)) + " vs " + std::to_string(b.at(x, y));
    return "";
}

struct Change {
    const char* what;
    std::string before;  // keys up to the change
    std::string change;  // the change's keys
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.what;
}

class UndoRedo : public ::testing::TestWithParam<Change> {};

TEST_P(UndoRedo, UndoGivesTheScreenBeforeAndRedoTheScreenAfter) {
    const Change& c = GetParam();
    const host::IndexedImage before = screenAfter(c.before);
    const host::IndexedImage after = screenAfter(c.before + " " + c.change);
    ASSERT_NE(difference(before, after), "") << "the change shows";
    const host::IndexedImage undone = screenAfter(c.before + " " + c.change + " Ctrl+Z");
    EXPECT_EQ(difference(undone, before), "");
    const host::IndexedImage redone = screenAfter(c.before + " " + c.change + " Ctrl+Z Ctrl+Y");
    EXPECT_EQ(difference(redone, after), "");
}

// 'B' (66, two rows down) has no symmetry, so every glyph command changes it.
const std::string editB = "Down Down Enter";

INSTANTIATE_TEST_SUITE_P(
    EveryChange, UndoRedo,
    ::testing::Values(
        Change{"toggle", editB + " Right Down Down", "Space"}, Change{"invert", editB, "I"},
        Change{"up", editB, "U"}, Change{"down", editB + " Down Down", "D"},
        Change{"clear", editB, "C"}, Change{"flip vertical", editB, "V"},
        Change{"flip horizontal", editB, "h"},
        Change{"paste in the editor", "Down Ctrl+C Down " + std::string("Enter"), "Ctrl+V"},
        Change{"paste in the browser", "Down Ctrl+C Down", "Ctrl+V"},
        Change{"a range inverted", "Down Shift+Right Shift+Right", "I"},
        Change{"a range slid", "Down Shift+Down", "Ctrl+Right"},
        Change{"a range pasted", "Down Shift+Right Shift+Right Ctrl+C Down", "Ctrl+V"},
        Change{"a row inserted", editB + " Down Down Down", "Ins"},
        Change{"a row deleted", editB + " Down Down", "Del"},
        Change{"paste into the preview", "Down Ctrl+C Down Down Down Left Left Left Left",
               "Ctrl+V"},
        Change{"F8", "", "F8"}, Change{"F9", "", "F9"}, Change{"F1", "", "F1"},
        Change{"F2", "F1", "F2"}, Change{"F3", "", "F3"}, Change{"F4", "", "F4 \"nine.fnt\" Enter"},
        Change{"F7 higher", "", "F7 \"16\" Enter"}, Change{"F7 lower", "", "F7 \"8\" Enter"}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key + " ";
    return keys;
}

TEST(UndoRedoHistory, HoldsAHundredAndFiftyStepsAndCrossesLoads) {
    // Toggles walking along a row and down the grid, then all undone, then all redone.
    std::string toggles;
    for (int i = 0; i < 150; ++i) toggles += (i % 8 == 7) ? "Space Down " : "Space Right ";
    EXPECT_EQ(difference(screenAfter(editB + " " + toggles + repeated("Ctrl+Z", 150) +
                                     repeated("Ctrl+Y", 150)),
                         screenAfter(editB + " " + toggles)),
              "");
    // Across a file load and a ROM load, back to the start-up font, in the browser.
    EXPECT_EQ(difference(screenAfter("F4 \"nine.fnt\" Enter F1 Ctrl+Z Ctrl+Z"), screenAfter("")),
              "");
    // A new change drops what could have been redone.
    EXPECT_EQ(difference(screenAfter("F8 Ctrl+Z F9 Ctrl+Y"), screenAfter("F9")), "");
    // Nothing to undo, redo or paste: nothing happens.
    EXPECT_EQ(difference(screenAfter("Ctrl+Z Ctrl+Y Ctrl+V"), screenAfter("")), "");
    EXPECT_EQ(difference(screenAfter(editB + " Ctrl+Z Ctrl+Y Ctrl+V"), screenAfter(editB)), "");
}

// A paste kept all 16 rows of the glyph, so its undo gives back all 16,
// also the rows below the character height that show again once F7 raises it.
TEST(UndoRedoHistory, UndoKeepsTheRowsBelowTheCharacterHeight) {
    TempDir dir;
    std::string sixteen(fontFileIdText, fontFileIdBytes);
    sixteen += static_cast<char>(fontFileEndOfText);
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 16; ++r) sixteen += static_cast<char>(c ^ (r * 17 + 5));
    writeFile(dir / "sixteen.fnt", sixteen);
    EditorRun run =
        runEditorScript(dir,
                        "F4 \"sixteen.fnt\" Enter F7 \"14\" Enter Down Ctrl+C Down Ctrl+V "
                        "Ctrl+Z F7 \"16\" Enter F6 \"back.fnt\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    EXPECT_EQ(readFile(dir / "back.fnt"), sixteen);
}

TEST(CopyPaste, AGlyphCopiedFromTheEightRowSetKeepsItsRowsInTheFourteenRowFont) {
    TempDir dir;
    // 'B' from the 8x8 set into 'C' of the 8x14 set, then saved.
    EditorRun run =
        runEditorScript(dir, "Down Down F1 Ctrl+C F2 Right Ctrl+V F6 \"p.fnt\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    const std::string file = readFile(dir / "p.fnt");
    ASSERT_EQ(file.size(), static_cast<size_t>(fontFileBytes(14)));
    for (int r = 0; r < 14; ++r) {
        const uint8_t want = r < 8 ? host::romFont8x8['B' * 8 + r] : 0;
        EXPECT_EQ(static_cast<uint8_t>(file[49 + 'C' * 14 + r]), want) << "row " << r;
        EXPECT_EQ(static_cast<uint8_t>(file[49 + 'B' * 14 + r]), host::romFont8x14['B' * 14 + r]);
    }
}

}  // namespace
