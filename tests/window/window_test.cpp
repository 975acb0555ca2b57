// The real glymora in its window on a private X server: what the user sees
// (screenshots) and what the user types (xdotool).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"
#include "tests/window/support/program_window.h"
#include "tests/window/support/x_display.h"

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 350;
constexpr int lightGrey = 7;

// The frames of the working screen in light grey, with the black gaps
// between them and around them.
std::vector<Expectation> workingScreenFrames() {
    struct Frame {
        int left, top, right, bottom;
    };
    constexpr Frame frames[] = {{0, 4, 97, 266},
                                {103, 4, 639, 169},
                                {103, 175, 584, 266},
                                {588, 175, 639, 266},
                                {0, 272, 639, 336}};
    std::vector<Expectation> e;
    for (const Frame& f : frames) {
        for (int x = f.left; x <= f.right; ++x) {
            e.push_back({x, f.top, lightGrey});
            e.push_back({x, f.bottom, lightGrey});
        }
        for (int y = f.top; y <= f.bottom; ++y) {
            e.push_back({f.left, y, lightGrey});
            e.push_back({f.right, y, lightGrey});
        }
    }
    for (int x = 0; x < screenWidth; ++x) {
        for (int y : {0, 3, 267, 271, 337, 349}) e.push_back({x, y, 0});
        if (x >= 103) e.push_back({x, 172, 0});
    }
    for (int y = 4; y <= 266; ++y) {
        e.push_back({100, y, 0});
        if (y >= 175) e.push_back({586, y, 0});
    }
    return e;
}

// The exit question at text row 20, column 2, in the ROM's 8x14 characters,
// light grey on black.
std::vector<Expectation> exitQuestion() {
    return textPixels("Exit GLYMORA? (y/N) ", 20, 2, host::romFont8x14, 14, lightGrey, 0);
}

class GlymoraWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(window_.start(dir_, "glymora", {}, "GLYMORA"));
        windowId_ = window_.windowId();
    }

    int xdotool(std::vector<std::string> args) { return window_.xdotool(std::move(args)); }

    void waitForScreen(const std::vector<Expectation>& expected, const std::string& name) {
        EXPECT_TRUE(window_.waitForScreen({screenWidth, screenHeight}, expected, name));
    }

    TempDir dir_;
    ProgramWindow window_;
    std::string windowId_;
};

TEST_F(GlymoraWindow, ShowsTheWorkingScreenAndEndsOnEscapeThenYes) {
    waitForScreen(workingScreenFrames(), "working-screen");

    // Other window shapes show the same screen in a centred 4:3 area, with
    // black bars beside or above and below it.
    struct Size {
        int width, height;
        const char* name;
    } sizes[] = {{1200, 600, "wide"}, {700, 1000, "tall"}, {960, 720, "default"}};
    // At the top left the window stays wholly on the 1280 x 1024 screen.
    ASSERT_EQ(xdotool({"windowmove", "--sync", windowId_, "0", "0"}), 0);
    for (const Size& s : sizes) {
        ASSERT_EQ(xdotool({"windowsize", "--sync", windowId_, std::to_string(s.width),
                           std::to_string(s.height)}),
                  0);
        waitForScreen(workingScreenFrames(), std::string("working-screen-") + s.name);
        RgbImage shot;
        ASSERT_TRUE(screenshot(window_.display(), windowId_, &shot));
        ASSERT_EQ(shot.width, s.width);
        ASSERT_EQ(shot.height, s.height);
        auto [left, top] = windowPoint(0, 0, screenWidth, screenHeight, s.width, s.height);
        auto [right, bottom] = windowPoint(screenWidth - 1, screenHeight - 1, screenWidth,
                                           screenHeight, s.width, s.height);
        for (int y = 0; y < s.height; y += 7) {
            if (left > 2) {
                EXPECT_EQ(shot.at(left - 2, y), Rgb{}) << s.name << " left bar " << y;
            }
            if (right < s.width - 2) {
                EXPECT_EQ(shot.at(right + 2, y), Rgb{}) << s.name << " right bar " << y;
            }
        }
        for (int x = 0; x < s.width; x += 7) {
            if (top > 2) {
                EXPECT_EQ(shot.at(x, top - 2), Rgb{}) << s.name << " top bar " << x;
            }
            if (bottom < s.height - 2) {
                EXPECT_EQ(shot.at(x, bottom + 2), Rgb{}) << s.name << " bottom bar " << x;
            }
        }
    }

    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    waitForScreen(exitQuestion(), "exit-question");
    ASSERT_EQ(xdotool({"type", "y"}), 0);
    auto status = window_.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end after Esc, y";
    EXPECT_EQ(*status, 0) << readFile(dir_ / "err.txt");
}

// The close button asks the exit question wherever the user is (here in the
// glyph editor); N puts the screen back as it was and the editor goes on;
// Y, or a second close while the question stands, ends the program.
// F10 shows the font as text in the real window (a VGA's 720 x 400 text
// screen in the start-up 8x14 font), and Esc brings the working screen back.
TEST_F(GlymoraWindow, F10ShowsTheTestPageAndEscGoesBack) {
    waitForScreen(workingScreenFrames(), "before-preview");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"key", "F10"}), 0);
    std::vector<Expectation> page =
        textPixels("EGA (8x14)  8x14  80x28 text, 9-dot", 0, 0, host::romFont8x14, 14, 7, 0, 9);
    const std::vector<Expectation> heading =
        textPixels("   0 1 2 3 4 5 6 7 8 9 A B C D E F", 2, 0, host::romFont8x14, 14, 7, 0, 9);
    page.insert(page.end(), heading.begin(), heading.end());
    EXPECT_TRUE(window_.waitForScreen({720, 400}, interiorPixels(page), "preview"));
    // The text cursor blinks after "> " on the last row (27): line 13 of
    // the cell, lit in light grey, then dark.
    for (int colour : {7, 0}) {
        std::vector<Expectation> cursor;
        for (int x = 2 * 9 + 1; x < 3 * 9 - 1; ++x) cursor.push_back({x, 27 * 14 + 13, colour});
        EXPECT_TRUE(window_.waitForScreen({720, 400}, cursor, "preview-cursor"))
            << "colour " << colour;
    }
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    waitForScreen(workingScreenFrames(), "after-preview");
}

// The real pointer: a click picks glyph 34, a second opens the glyph editor
// on it, a left drag sets cells 0 to 4 of its top row, a right drag clears
// cells 1 to 3, Ctrl+Z takes the drag back; the glyph's slot in the panel
// (white where set, light grey where clear) shows each. The window is 960 x
// 720: a screen pixel (x, y) is under window point (1.5 x, 720 / 350 y).
TEST_F(GlymoraWindow, TheMousePicksAGlyphAndPaintsIt) {
    waitForScreen(workingScreenFrames(), "before-mouse");
    auto at = [](int x, int y) {
        return std::vector<std::string>{std::to_string(x * 3 / 2 + 1),
                                        std::to_string(y * 720 / 350 + 1)};
    };
    auto move = [&](int x, int y) {
        std::vector<std::string> args = {"mousemove", "--window", windowId_};
        for (const std::string& a : at(x, y)) args.push_back(a);
        ASSERT_EQ(xdotool(args), 0);
    };
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    move(126, 34);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    const std::vector<Expectation> editorLegend =
        textPixels(" D Move down   C Clear", 22, 2, host::romFont8x14, 14, 3, 0);
    waitForScreen(editorLegend, "mouse-editor");
    // The top row of glyph 34's slot: x 124 to 131 at y 28.
    auto slotRow = [](uint8_t bits) {
        std::vector<Expectation> e;
        for (int i = 0; i < 8; ++i) e.push_back({124 + i, 28, (bits & (0x80 >> i)) ? 15 : 7});
        return e;
    };
    const uint8_t top = host::romFont8x14[34 * 14];
    move(18, 30);
    ASSERT_EQ(xdotool({"mousedown", "1"}), 0);
    for (int x = 22; x <= 50; x += 4) move(x, 30);
    ASSERT_EQ(xdotool({"mouseup", "1"}), 0);
    waitForScreen(slotRow(static_cast<uint8_t>(top | 0xF8)), "mouse-painted");
    move(42, 30);
    ASSERT_EQ(xdotool({"mousedown", "3"}), 0);
    for (int x = 38; x >= 26; x -= 4) move(x, 30);
    ASSERT_EQ(xdotool({"mouseup", "3"}), 0);
    waitForScreen(slotRow(static_cast<uint8_t>((top | 0xF8) & ~0x70)), "mouse-cleared");
    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    waitForScreen(slotRow(static_cast<uint8_t>(top | 0xF8)), "mouse-undone");
}

TEST_F(GlymoraWindow, ClosingTheWindowAsksTheExitQuestion) {
    waitForScreen(workingScreenFrames(), "before-close");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    const std::vector<Expectation> editorLegend =
        textPixels(" D Move down   C Clear", 22, 2, host::romFont8x14, 14, 3, 0);
    waitForScreen(editorLegend, "glyph-editor");

    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    waitForScreen(exitQuestion(), "close-question");
    EXPECT_FALSE(window_.program().wait(500).has_value()) << "ended without an answer";
    ASSERT_EQ(xdotool({"type", "n"}), 0);
    waitForScreen(editorLegend, "close-question-no");
    // The editor still has the keys: Space sets the glyph's top-left pixel,
    // drawn white in its panel slot.
    ASSERT_EQ(xdotool({"key", "space"}), 0);
    waitForScreen({{108, 8, 15}}, "edit-after-no");

    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    waitForScreen(exitQuestion(), "close-question-again");
    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    auto status = window_.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "a second close did not end glymora";
    EXPECT_EQ(*status, 0) << readFile(dir_ / "err.txt");
}

// A close while the editor draws (F9 moves every glyph and draws the panel
// again) is asked when the drawing is done; one in a prompt asks over the
// prompt, and N gives the prompt back with what was typed, to type on.
TEST_F(GlymoraWindow, ClosingWhileDrawingOrInAPromptAsksAtTheNextKeyWait) {
    waitForScreen(workingScreenFrames(), "before-busy-close");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    const std::vector<Expectation> browserLegend =
        textPixels("F1 Load 8x8", 20, 2, host::romFont8x14, 14, 2, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(xdotool({"key", "F9"}), 0);
        ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
        waitForScreen(exitQuestion(), "busy-close-question");
        ASSERT_EQ(xdotool({"type", "n"}), 0);
        waitForScreen(browserLegend, "busy-close-no");
    }

    ASSERT_EQ(xdotool({"key", "F6"}), 0);
    ASSERT_EQ(xdotool({"type", "ab"}), 0);
    waitForScreen(textPixels("File name to save as ab", 20, 2, host::romFont8x14, 14, lightGrey, 0),
                  "save-prompt");
    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    waitForScreen(exitQuestion(), "prompt-close-question");
    ASSERT_EQ(xdotool({"type", "n"}), 0);
    ASSERT_EQ(xdotool({"type", "c"}), 0);
    waitForScreen(
        textPixels("File name to save as abc", 20, 2, host::romFont8x14, 14, lightGrey, 0),
        "prompt-close-no");
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    waitForScreen(browserLegend, "prompt-left");
    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    waitForScreen(exitQuestion(), "close-question-yes");
    ASSERT_EQ(xdotool({"type", "y"}), 0);
    auto status = window_.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end after close, y";
    EXPECT_EQ(*status, 0) << readFile(dir_ / "err.txt");
}

// The title bar says which font and character the user is at; the screen
// itself has no such line.
TEST_F(GlymoraWindow, TitleNamesTheFontAndTheCharacter) {
    waitForScreen(workingScreenFrames(), "title-start");
    EXPECT_EQ(window_.waitForTitle("GLYMORA - EGA (8x14) - character 0 (00h) U+0000"),
              "GLYMORA - EGA (8x14) - character 0 (00h) U+0000");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"key", "Right", "Down", "F1"}), 0);
    EXPECT_EQ(window_.waitForTitle("GLYMORA - CGA (8x8) - character 34 (22h) \" U+0022"),
              "GLYMORA - CGA (8x8) - character 34 (22h) \" U+0022");
}

// The title also says what became of a file (why a read or a save failed, in
// the system's words; what a save wrote) until the font next changes, and
// starts with "*" while the font differs from what was last loaded or saved.
// A font with a table of its own names its characters by it.
TEST_F(GlymoraWindow, TitleSaysWhatBecameOfFilesAndMarksChanges) {
    // A PSF2 of 256 glyphs of 8 rows whose glyph 65 is A with diaeresis.
    std::string psf = "\x72\xB5\x4A\x86";
    for (uint32_t field : {0u, 32u, 1u, 256u, 8u, 8u, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    psf.append(256 * 8, '\x18');
    for (int g = 0; g < 256; ++g) psf += g == 65 ? "\xC3\x84\xFF" : "\xFF";
    writeFile(dir_ / "own.psf", psf);
    waitForScreen(workingScreenFrames(), "title-files");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    auto expectTitle = [this](const std::string& title) {
        EXPECT_EQ(window_.waitForTitle(title), title);
    };
    // The program runs in the build folder: the files are named whole.
    const std::string nope = (dir_ / "nope").string(), saved = (dir_ / "x.fnt").string();
    const std::string own = (dir_ / "own.psf").string();
    ASSERT_EQ(xdotool({"key", "F4"}), 0);
    ASSERT_EQ(xdotool({"type", nope}), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    expectTitle("GLYMORA - cannot read " + nope + ": No such file or directory");
    ASSERT_EQ(xdotool({"key", "x", "Return", "space"}), 0);
    expectTitle("*GLYMORA - EGA (8x14) - character 0 (00h) U+0000");
    ASSERT_EQ(xdotool({"key", "Escape", "F6"}), 0);
    ASSERT_EQ(xdotool({"type", saved}), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    expectTitle("GLYMORA - saved " + saved + ": font file, 256 glyphs of 14 rows");
    ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
    expectTitle("*GLYMORA - EGA (8x14) - character 0 (00h) U+0000");
    ASSERT_EQ(xdotool({"key", "F4"}), 0);
    ASSERT_EQ(xdotool({"type", own}), 0);
    std::vector<std::string> keys = {"key", "Return", "Down"};
    for (int i = 33; i < 65; ++i) keys.push_back("Right");
    ASSERT_EQ(xdotool(keys), 0);
    expectTitle("GLYMORA - " + own + " - character 65 (41h) \xC3\x84 U+00C4");
}

TEST_F(GlymoraWindow, ClosingTheWindowAndAnsweringYesEnds) {
    waitForScreen(workingScreenFrames(), "before-close");
    ASSERT_TRUE(askWindowToClose(window_.display(), windowId_));
    waitForScreen(exitQuestion(), "close-question");
    ASSERT_EQ(xdotool({"windowfocus", "--sync", windowId_}), 0);
    ASSERT_EQ(xdotool({"type", "y"}), 0);
    auto status = window_.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end after close, y";
    EXPECT_EQ(*status, 0) << readFile(dir_ / "err.txt");
}

// A glyph of 32 rows in the window: the grid's 7-pixel cells reach its last
// row with the mouse and the keys (a click on row 31, Up, Space), and the
// panel slot shows the glyph at half height (rows 30 and 31 as its row 15).
TEST(GlymoraWindowWithKeys, ATallGlyphIsEditedWholeInTheGrid) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    writeFile(dir / "keys.txt", "F7 \"32\" Enter Enter");
    ProgramWindow window;
    ASSERT_TRUE(
        window.start(dir, "glymora", {}, "GLYMORA", {"GLYM_KEYS=" + (dir / "keys.txt").string()}));
    const std::vector<Expectation> editorLegend =
        textPixels(" D Move down   C Clear", 22, 2, host::romFont8x14, 14, 3, 0);
    ASSERT_TRUE(window.waitForScreen({screenWidth, screenHeight}, editorLegend, "tall-editor"));
    ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
    // Cell (7, 31) from (72, 245); the window is 960 x 720.
    ASSERT_EQ(window.xdotool({"mousemove", "--window", window.windowId(),
                              std::to_string(76 * 3 / 2), std::to_string(248 * 720 / 350)}),
              0);
    ASSERT_EQ(window.xdotool({"click", "1"}), 0);
    ASSERT_EQ(window.xdotool({"key", "Up", "space"}), 0);
    // The grid: glyph 0 is blank but for cells (7, 30) and (7, 31); the
    // cursor's cell (7, 30) and its outline aside, each cell's inside, and
    // nothing below the grid.
    std::vector<Expectation> grid;
    for (int y = 28; y <= 265; ++y)
        for (int x = 16; x <= 88; ++x) {
            const int column = (x - 16) / 8, row = (y - 28) / 7;
            if (x >= 72 && x <= 80 && y >= 28 + 7 * 30 && y <= 28 + 7 * 31) continue;
            int colour = 0;
            if (x <= 80 && y <= 28 + 7 * 32) {
                const bool line = (x - 16) % 8 == 0 || (y - 28) % 7 == 0;
                colour = line || (column == 7 && row == 31) ? lightGrey : 0;
            }
            grid.push_back({x, y, colour});
        }
    std::vector<Expectation> expected = interiorPixels(grid);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 8; ++i)
            expected.push_back({108 + i, 8 + j, j == 15 && i == 7 ? 15 : 7});
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight}, expected, "tall-edited"));
    ASSERT_EQ(window.xdotool({"key", "Escape", "Escape", "y"}), 0);
    auto status = window.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end after Esc, Esc, y";
    EXPECT_EQ(*status, 0) << readFile(dir / "err.txt");
}

// In a window, a key script is typed first and the keyboard takes over when
// it is used up: the script moves the box to character 2, the user's keys
// move it on and end the editor.
TEST(GlymoraWindowWithKeys, KeyboardTakesOverAfterTheScript) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    writeFile(dir / "keys.txt", "Right Right");
    ProgramWindow window;
    ASSERT_TRUE(
        window.start(dir, "glymora", {}, "GLYMORA", {"GLYM_KEYS=" + (dir / "keys.txt").string()}));
    // The box around character 2 (x 137) in light grey, the one around 0 erased.
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight},
                                     {{137, 6, lightGrey}, {149, 25, lightGrey}, {105, 6, 0}},
                                     "after-script"));
    ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
    ASSERT_EQ(window.xdotool({"key", "Right"}), 0);
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight},
                                     {{153, 6, lightGrey}, {137, 6, 0}}, "after-right"));
    ASSERT_EQ(window.xdotool({"key", "Escape"}), 0);
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight}, exitQuestion(), "question"));
    ASSERT_EQ(window.xdotool({"type", "y"}), 0);
    auto status = window.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end after Esc, y";
    EXPECT_EQ(*status, 0) << readFile(dir / "err.txt");
}

// Whole-font changes past what the history holds: its oldest steps go, and
// undoing every step left brings back a font that still differs from the
// one loaded, which the title marks.
TEST(GlymoraWindowWithKeys, TitleMarksTheFontChangedByStepsTheHistoryDropped) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    // F8 and F9 each change nearly every glyph: some thousand steps of a few KB.
    std::string keys;
    for (int i = 0; i < 600; ++i) keys += "F8 F9 ";
    for (int i = 0; i < 1300; ++i) keys += "Ctrl+Z ";
    writeFile(dir / "keys.txt", keys);
    ProgramWindow window;
    ASSERT_TRUE(
        window.start(dir, "glymora", {}, "GLYMORA", {"GLYM_KEYS=" + (dir / "keys.txt").string()}));
    EXPECT_EQ(window.waitForTitle("*GLYMORA - EGA (8x14) - character 0 (00h) U+0000"),
              "*GLYMORA - EGA (8x14) - character 0 (00h) U+0000");
}

// glymora FILE, as a file manager starts it: the window opens on that font,
// its name in the title, glyph 0's rows in the panel.
TEST(GlymoraWindowWithKeys, AFileNamedAtStartIsOpened) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    std::string font = "GLYMORA definition file Made by the Glymora team\x1a";
    font.append(256 * 14, '\x81');
    writeFile(dir / "start.fnt", font);
    const std::string name = (dir / "start.fnt").string();
    ProgramWindow window;
    ASSERT_TRUE(window.start(dir, "glymora", {name}, "GLYMORA"));
    const std::string title = "GLYMORA - " + name + " - character 0 (00h) U+0000";
    EXPECT_EQ(window.waitForTitle(title), title);
    std::vector<Expectation> slot;
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) slot.push_back({108 + i, 8 + j, i == 0 || i == 7 ? 15 : 7});
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight}, slot, "start-font"));
}

// A path longer than the prompt's field, typed in the window, is read whole
// (the title names it), and the font shows.
TEST(GlymoraWindowWithKeys, ALongPathIsTypedWhole) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto folder = dir / std::string(60, 'f') / std::string(60, 'g');
    std::filesystem::create_directories(folder);
    std::string font = "GLYMORA definition file Made by the Glymora team\x1a";
    font.append(256 * 14, '\x81');
    writeFile(folder / "long.fnt", font);
    const std::string name = (folder / "long.fnt").string();
    ProgramWindow window;
    ASSERT_TRUE(window.start(dir, "glymora", {}, "GLYMORA"));
    ASSERT_TRUE(window.waitForScreen({screenWidth, screenHeight}, {{105, 6, lightGrey}},
                                     "long-path-start"));
    ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
    ASSERT_EQ(window.xdotool({"key", "F4"}), 0);
    ASSERT_EQ(window.xdotool({"type", name}), 0);
    ASSERT_EQ(window.xdotool({"key", "Return"}), 0);
    const std::string title = "GLYMORA - " + name + " - character 0 (00h) U+0000";
    EXPECT_EQ(window.waitForTitle(title), title);
    std::vector<Expectation> slot;
    for (int i = 0; i < 8; ++i) slot.push_back({108 + i, 8, i == 0 || i == 7 ? 15 : 7});
    EXPECT_TRUE(window.waitForScreen({screenWidth, screenHeight}, slot, "long-path-font"));
}

// Tab at the read prompt, pressed in the window, completes the name typed.
TEST(GlymoraWindowWithKeys, TabCompletesTheNameTyped) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    std::string font = "GLYMORA definition file Made by the Glymora team\x1a";
    font.append(256 * 14, '\x81');
    writeFile(dir / "completed.fnt", font);
    ProgramWindow window;
    ASSERT_TRUE(window.start(dir, "glymora", {}, "GLYMORA"));
    ASSERT_TRUE(
        window.waitForScreen({screenWidth, screenHeight}, {{105, 6, lightGrey}}, "tab-start"));
    ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
    ASSERT_EQ(window.xdotool({"key", "F4"}), 0);
    ASSERT_EQ(window.xdotool({"type", (dir / "comp").string()}), 0);
    ASSERT_EQ(window.xdotool({"key", "Tab", "Return"}), 0);
    const std::string title =
        "GLYMORA - " + (dir / "completed.fnt").string() + " - character 0 (00h) U+0000";
    EXPECT_EQ(window.waitForTitle(title), title);
}

TEST(GlymoraWithoutDisplay, RefusesToRun) {
    TempDir dir;
    Child program;
    ASSERT_TRUE(program.start({programPath("glymora").string()}, cleanEnvironment({}),
                              dir / "out.txt", dir / "err.txt"));
    auto status = program.wait(20000);
    ASSERT_TRUE(status.has_value()) << "glymora did not end without a display";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(readFile(dir / "out.txt"), "Glymora requires an EGA or VGA display to operate\n");
}

}  // namespace
