// The editor's start-up, browser and exit question, run as the real program
// headless with a key script; the screen dump shows where it stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

// Exit status of a headless run whose key script ran out.
constexpr int keysRanOut = 3;

// The folder lives only for this call, so tests that look at files the editor wrote make their own
// and call runEditorScript.
EditorRun runEditor(const std::string& script, const std::string& adapter = "vga") {
    TempDir dir;
    return runEditorScript(dir, script, adapter);
}

std::string textAt(const host::IndexedImage& screen, int row, int column, int length) {
    return screenText(screen, row, column, length);
}

// The legend's 76 characters start at column 2, which puts F2 at column 18 and F3 at column 35.
// The colour checks below rely on those columns.
const std::string legendFirst =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";

TEST(EditorEndToEnd, EscStopsAtTheExitQuestionOverTheWorkingScreen) {
    EditorRun r = runEditor("Esc");
    ASSERT_EQ(r.run.exitStatus, keysRanOut) << r.run.err;
    const host::IndexedImage& s = r.screen;
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 350);

    // The question takes 21 characters and the 57 blanks fill the row to 78, so legend text left
    // behind it would fail here.
    EXPECT_EQ(textAt(s, 20, 1, 78), " Exit GLYMORA? (y/N) " + std::string(57, ' '));
    EXPECT_EQ(textAt(s, 22, 1, 78), std::string(78, ' '));
    EXPECT_EQ(textAt(s, 14, 15, 57), "FONT NAME        EGA (8x14)" + std::string(30, ' '));
    EXPECT_EQ(textAt(s, 16, 15, 20), "CHARACTER HEIGHT 14 ");
    // The five frames, checked at their corners and edge midpoints.
    struct Frame {
        int left, top, right, bottom;
    };
    // Pixel coordinates, with right and bottom inclusive. The first frame's midpoints are x = 48
    // and y = 135 by whole division.
    for (Frame f : {Frame{0, 4, 97, 266}, Frame{103, 4, 639, 169}, Frame{103, 175, 584, 266},
                    Frame{588, 175, 639, 266}, Frame{0, 272, 639, 336}}) {
        const int mx = (f.left + f.right) / 2, my = (f.top + f.bottom) / 2;
        for (auto [x, y] : {std::pair{f.left, f.top},
                            {f.right, f.top},
                            {f.left, f.bottom},
                            {f.right, f.bottom},
                            {mx, f.top},
                            {mx, f.bottom},
                            {f.left, my},
                            {f.right, my}})
            EXPECT_EQ(s.at(x, y), 7) << x << "," << y;
    }
    EXPECT_TRUE(boxAround(s, 0, 7));
    // 'A' (65) at real size in panel row 1, column 32, from the 8x14 ROM font.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 8; ++i) {
            // Slots are 16 pixels apart across and 20 down, with 33 to a row, so 65 falls at x =
            // 108 + 16 * 32 = 620 and y = 8 + 20 = 28. The high bit is the leftmost pixel. Rows 14
            // and 15 lie below the glyph and must be black, which shows that the cell is 14 rows
            // high.
            uint8_t want = j < 14 ? ((host::romFont8x14[14 * 65 + j] & (0x80 >> i)) ? 15 : 7) : 0;
            EXPECT_EQ(s.at(620 + i, 28 + j), want) << i << "," << j;
        }
}

TEST(EditorEndToEnd, YesEndsInTextModeWithStatusZero) {
    for (const char* script : {"Esc y", "Esc Y", "Esc n Esc x F1 Up y"}) {
        EditorRun r = runEditor(script);
        EXPECT_EQ(r.run.exitStatus, 0) << script << ": " << r.run.err;
        EXPECT_EQ(r.run.out, "");
        // Mode 3 has 16-pixel cells, and setting it cleared the screen: all
        // black but the cursor at home, lines 13 and 14 of the first cell.
        EXPECT_EQ(r.screen.height, 400) << script;
        for (int y = 0; y < r.screen.height; ++y)
            for (int x = 0; x < r.screen.width; ++x)
                ASSERT_EQ(r.screen.at(x, y), x < 9 && (y == 13 || y == 14) ? 7 : 0)
                    << script << " at " << x << "," << y;
    }
}

TEST(EditorEndToEnd, NoReturnsToTheBrowserWithItsLegend) {
    // Enter alone takes the default, no. In the last script q, F7, Left and Space must neither
    // answer the question nor act on the browser, since the box is still expected at glyph 0.
    for (const char* script : {"Esc n", "Esc N", "Esc Enter", "Esc q F7 Left Space N"}) {
        EditorRun r = runEditor(script);
        ASSERT_EQ(r.run.exitStatus, keysRanOut) << script;
        EXPECT_EQ(textAt(r.screen, 20, 2, 76), legendFirst) << script;
        EXPECT_TRUE(boxAround(r.screen, 0, 7)) << script;
    }
}

TEST(EditorEndToEnd, OtherKeysLeaveTheQuestionWaitingWithNothingEchoed) {
    // Neither a second Esc nor Ctrl+C counts as an answer. Running out of keys, rather than status
    // 0, shows that the editor was still waiting.
    EditorRun r = runEditor("Esc x 7 Space Esc Tab F1 F10 Up Home Del Ctrl+C");
    ASSERT_EQ(r.run.exitStatus, keysRanOut);
    EXPECT_EQ(textAt(r.screen, 20, 1, 78), " Exit GLYMORA? (y/N) " + std::string(57, ' '));
}

TEST(EditorEndToEnd, WithoutEgaOrVgaTheEditorRefuses) {
    TempDir dir;
    // The refusal goes to standard output with status 1, and the arguments do not change it.
    ProgramRun run = runProgram(programPath("glymora"), {"ignored", "arguments"},
                                {{"GLYM_VIDEO", "headless"}, {"GLYM_ADAPTER", "none"}}, dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "Glymora requires an EGA or VGA display to operate\n");
}

TEST(EditorEndToEnd, KeysTypedDuringTheTitleReachTheBrowser) {
    EditorRun r = runEditor("Right Right Down");
    ASSERT_EQ(r.run.exitStatus, keysRanOut);
    // Two steps right and one row of 33 down give 2 + 33 = 35. Slot 0 is checked too, with colour
    // 0, as the box must not stay where it began.
    EXPECT_TRUE(boxAround(r.screen, 35, 7));
    EXPECT_TRUE(boxAround(r.screen, 0, 0));
    EXPECT_EQ(textAt(r.screen, 20, 2, 76), legendFirst);
}

TEST(EditorEndToEnd, EnterDrawsTheNewlySelectedGlyphOnTheEditGrid) {
    // Eight steps right and one row down select 8 + 33 = 41.
    EditorRun r = runEditor("Right Right Right Right Right Right Right Right Down Enter");
    ASSERT_EQ(r.run.exitStatus, keysRanOut);
    const int ch = 41;  // ')'
    EXPECT_TRUE(boxAround(r.screen, ch, 7));
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) {
            // Each font pixel is a grid cell 8 wide and 14 high starting at (16, 28). Only lit or
            // unlit is compared, not the exact colour.
            bool set = (host::romFont8x14[14 * ch + j] & (0x80 >> i)) != 0;
            // A pixel inside the cell, clear of its outline and the edit cursor.
            EXPECT_EQ(r.screen.at(16 + 8 * i + 1, 28 + 14 * j + 1) != 0, set) << i << "," << j;
        }
}

TEST(EditorEndToEnd, MovingTheBoxLeavesTheEditGridOnTheGlyphLastEdited) {
    // The box goes 33, 66, 67, where Enter opens 'C' for editing. Esc returns to the browser, then
    // Left and Up take the box to 66 and 33 while the grid must keep showing 67.
    EditorRun r = runEditor("Down Down Right Enter Esc Left Up");
    ASSERT_EQ(r.run.exitStatus, keysRanOut);
    EXPECT_TRUE(boxAround(r.screen, 33, 7));
    const int ch = 67;  // 'C', edited before the box moved on
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) {
            bool set = (host::romFont8x14[14 * ch + j] & (0x80 >> i)) != 0;
            EXPECT_EQ(r.screen.at(16 + 8 * i + 1, 28 + 14 * j + 1) != 0, set) << i << "," << j;
        }
}

TEST(EditorEndToEnd, F3LoadsTheVgaFontOnlyOnAVga) {
    struct Case {
        const char* adapter;
        const char* name;
        uint8_t f3Colour;
    };
    // On an EGA the key does nothing: the start-up font's name stays and the F3 legend is grey (7)
    // instead of green (2).
    for (Case c : {Case{"vga", "VGA (8x16)", 2}, Case{"vga-mono", "VGA (8x16)", 2},
                   Case{"ega", "EGA (8x14)", 7}, Case{"ega-mono", "EGA (8x14)", 7}}) {
        EditorRun r = runEditor("F3", c.adapter);
        ASSERT_EQ(r.run.exitStatus, keysRanOut) << c.adapter;
        std::string name = c.name;
        // The name field is 40 characters wide, so padding to its end also catches remains of
        // another name.
        EXPECT_EQ(textAt(r.screen, 14, 15, 57),
                  "FONT NAME        " + name + std::string(40 - name.size(), ' '))
            << c.adapter;
        EXPECT_EQ(textAt(r.screen, 20, 2, 76), legendFirst) << c.adapter;
        EXPECT_EQ(cellColour(r.screen, 20, 35), c.f3Colour) << c.adapter;
        // F2 is available on all four adapters, so its legend is the green reference for the F3
        // check.
        EXPECT_EQ(cellColour(r.screen, 20, 18), 2) << c.adapter;
        EXPECT_TRUE(boxAround(r.screen, 0, 7)) << c.adapter;
    }
}

TEST(EditorEndToEnd, F1ThenF2SwitchTheFontAndKeepTheSelection) {
    EditorRun r = runEditor("Down F1");
    ASSERT_EQ(r.run.exitStatus, keysRanOut);
    EXPECT_EQ(textAt(r.screen, 14, 15, 26), "FONT NAME        CGA (8x8)");
    // Loading the 8x8 font leaves the height at 14; only the glyph data and the name change.
    EXPECT_EQ(textAt(r.screen, 16, 15, 19), "CHARACTER HEIGHT 14");
    EXPECT_TRUE(boxAround(r.screen, 33, 7));
    // 'A' now shows the 8x8 glyph over 8 rows and 6 blank grey rows.
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) {
            uint8_t bits = j < 8 ? host::romFont8x8[8 * 65 + j] : 0;
            EXPECT_EQ(r.screen.at(620 + i, 28 + j), (bits & (0x80 >> i)) ? 15 : 7);
        }

    // This is a fresh run, so the script repeats Down and F1 before F2 goes back to the 8x14 font.
    r = runEditor("Down F1 F2");
    EXPECT_EQ(textAt(r.screen, 14, 15, 27), "FONT NAME        EGA (8x14)");
    EXPECT_TRUE(boxAround(r.screen, 33, 7));
}

// F4 to F9 hand over to the file and whole-font commands and come back to
// the browser with its legend and the box in place.
TEST(EditorEndToEnd, FunctionKeysRunTheFileAndWholeFontCommands) {
    TempDir dir;
    // The height is set to 9 before both saves so that the files show it. The last load names a
    // file that does not exist, and Space answers the error message so that the browser comes
    // back.
    writeFile(dir / "keys.txt",
              "Right F7 \"9\" Enter F6 \"a.fnt\" Enter F5 \"a.c\" Enter F4 \"none.fnt\" Enter "
              "Space");
    const auto png = dir / "screen.png";
    ProgramRun run = runProgram(programPath("glymora"), {},
                                {{"GLYM_VIDEO", "headless"},
                                 {"GLYM_KEYS", (dir / "keys.txt").string()},
                                 {"GLYM_SCREEN", png.string()}},
                                dir.path());
    ASSERT_EQ(run.exitStatus, keysRanOut) << run.err;
    // A 49-byte header, then 256 glyphs of 9 rows each: 2353 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "a.fnt"), 49u + 256u * 9u);
    // The C file at height 9: glyph 0 of the 8x14 ROM font (blank) opens the
    // array, 'A' (65) is the 66th glyph line.
    const std::string source = readFile(dir / "a.c");
    // Offset 41 is the length of the first comment line, 39 characters and its CR LF, so nothing
    // may stand between the two comments.
    EXPECT_EQ(source.find("/* Character height is 9 */\r\n\r\nunsigned char data[] = { "
                          "0,0,0,0,0,0,0,0,0,\r\n"),
              41u);
    // Later glyph lines are indented by 25 blanks to line up with the values after the opening
    // brace. The nine values are the top rows of the 14-row glyph; the rows below are cut off.
    EXPECT_NE(source.find("\r\n" + std::string(25, ' ') + "0,0,16,56,108,198,198,254,198,\r\n"),
              std::string::npos);
    host::IndexedImage s = readScreen(png);
    EXPECT_EQ(textAt(s, 16, 15, 19), "CHARACTER HEIGHT 09");
    EXPECT_EQ(textAt(s, 20, 2, 76), legendFirst);
    EXPECT_TRUE(boxAround(s, 1, 7));
}

// Arguments other than one file name mean nothing to the editor: with an
// adapter it runs as without them.
TEST(EditorEndToEnd, ArgumentsAreIgnored) {
    TempDir dir;
    // Moving the box before asking to exit proves that the key script still ran as usual with
    // these arguments, while the empty output shows that --help was not acted on.
    writeFile(dir / "keys.txt", "Right Esc");
    const auto png = dir / "screen.png";
    ProgramRun run = runProgram(programPath("glymora"), {"--help", "font.fnt", "-"},
                                {{"GLYM_VIDEO", "headless"},
                                 {"GLYM_KEYS", (dir / "keys.txt").string()},
                                 {"GLYM_SCREEN", png.string()}},
                                dir.path());
    ASSERT_EQ(run.exitStatus, keysRanOut) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    host::IndexedImage s = readScreen(png);
    EXPECT_EQ(textAt(s, 20, 2, 20), "Exit GLYMORA? (y/N) ");
    EXPECT_EQ(textAt(s, 14, 15, 27), "FONT NAME        EGA (8x14)");
    EXPECT_TRUE(boxAround(s, 1, 7));
}

TEST(EditorEndToEnd, F8AndF9ShiftTheWholeFont) {
    for (int up : {1, 0}) {
        EditorRun r = runEditor(up ? "F8" : "F9");
        ASSERT_EQ(r.run.exitStatus, keysRanOut);
        // The full block at DBh has every row lit, so a row that wrapped round instead of going
        // blank would show; 'A' shows that the rows move in the right direction.
        for (int c : {0x41, 0xDB})
            for (int j = 0; j < 14; ++j) {
                // F8 moves rows up, so row 0 shows old row 1 and row 13 looks for row 14, which
                // does not exist and must be blank. F9 is the mirror image, with row 0 blank.
                int from = up ? j + 1 : j - 1;
                uint8_t bits = from >= 0 && from < 14 ? host::romFont8x14[14 * c + from] : 0;
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(r.screen.at(108 + 16 * (c % 33) + i, 8 + 20 * (c / 33) + j),
                              (bits & (0x80 >> i)) ? 15 : 7)
                        << (up ? "F8 " : "F9 ") << c << ": " << i << "," << j;
            }
        EXPECT_EQ(textAt(r.screen, 20, 2, 76), legendFirst);
    }
}

// A font name longer than the info box shows its end after "..." and stays
// inside the box; the next name clears the whole field. The tile preview
// beside the box is as it is with a short name.
TEST(EditorE2e, LongFontNamesStayInTheInfoBox) {
    TempDir dir;
    std::string font(fontFileIdText, fontFileIdBytes);
    font += static_cast<char>(fontFileEndOfText);
    // Every glyph is 14 rows of the same pattern, so the height stays that of the start-up font.
    font.append(256 * 14, '\x3C');
    writeFile(dir / "f.fnt", font);
    // Each "./" stays in the same folder, so this long name and "f.fnt" load the same file and the
    // two screens can differ only by the name.
    const std::string longName = "././././././././././././././././././././././f.fnt";  // 50
    const EditorRun loaded = runEditorScript(dir, "F4 \"" + longName + "\" Enter\n");
    const EditorRun shortName = runEditorScript(dir, "F4 \"f.fnt\" Enter\n");
    // The field holds 40 characters: three dots and the last 37 of the name.
    EXPECT_EQ(screenText(loaded.screen, 14, 15, 57),
              "FONT NAME        ..." + longName.substr(longName.size() - 37));
    // This area runs from the info box's right edge at 584 to the screen's edge, where text
    // running over would land.
    for (int y = 175; y < 267; ++y)
        for (int x = 585; x < 640; ++x)
            ASSERT_EQ(loaded.screen.at(x, y), shortName.screen.at(x, y)) << x << "," << y;
    const EditorRun back = runEditorScript(dir, "F4 \"" + longName + "\" Enter F2\n");
    EXPECT_EQ(screenText(back.screen, 14, 15, 57),
              "FONT NAME        EGA (8x14)" + std::string(30, ' '));
    // Undoing F2 must bring back the long name too, shortened in the same way.
    const EditorRun undone = runEditorScript(dir, "F4 \"" + longName + "\" Enter F2 Ctrl+Z\n");
    EXPECT_EQ(screenText(undone.screen, 14, 15, 57), screenText(loaded.screen, 14, 15, 57));
}

}  // namespace
