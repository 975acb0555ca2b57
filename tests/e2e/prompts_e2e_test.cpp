// The prompts of the real editor, headless with key scripts: Esc leaves
// them, names are taken as DOS takes them, long names and Tab completion.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "tests/e2e/support/run_program.h"

namespace {

constexpr int keysRanOut = 3;

std::set<std::string> filesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

int differingPixels(const host::IndexedImage& a, const host::IndexedImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int differing = 0;
    for (size_t k = 0; k < a.pixels.size(); ++k) differing += a.pixels[k] != b.pixels[k];
    return differing;
}

// Esc at a prompt leaves it with nothing done: the screen is the one the
// keys before the prompt left (the legend back, no message), no file is
// written, and nothing was added to the history (the Ctrl+Z after it undoes
// the change made before the prompt, as it does without the prompt).
TEST(PromptsEndToEnd, EscLeavesEveryPromptWithNothingDone) {
    struct Case {
        const char* before;
        const char* prompt;
    };
    const Case cases[] = {
        {"Right Space", "F4 \"a.fnt\" Esc"},
        {"Right Space", "F5 \"a.c\" Esc"},
        {"Right Space", "F6 \"a.fnt\" Esc"},
        {"Right Space", "F6 Esc"},
        {"Right Space", "F7 \"9\" Esc"},
        {"Right Space", "Ctrl+U \"U+0041\" Esc"},
        {"Right Enter Space", "Ctrl+U Left Backspace Esc"},
        {"Right Enter Space", "Ctrl+U \"U+0041\" Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        for (const char* after : {"", " Ctrl+Z"}) {
            TempDir with, without;
            const EditorRun left =
                runEditorScript(with, std::string(c.before) + " " + c.prompt + after);
            const EditorRun expected = runEditorScript(without, std::string(c.before) + after);
            ASSERT_EQ(left.run.exitStatus, keysRanOut) << left.run.err;
            EXPECT_EQ(differingPixels(left.screen, expected.screen), 0) << after;
            EXPECT_EQ(left.run.err, expected.run.err);
            EXPECT_EQ(filesIn(with), filesIn(without));
        }
    }
}

// Trailing blanks are no part of a typed name; a name of blanks is the
// empty name, with its error. The screen ends where the script does: on the
// error (a key awaited) or on the browser.
TEST(PromptsEndToEnd, TrailingBlanksAreNoPartOfAName) {
    std::string font(fontFileIdText, fontFileIdBytes);
    font += static_cast<char>(fontFileEndOfText);
    font.append(256 * 10, '\x18');
    struct Case {
        const char* script;
        std::set<std::string> written;
        std::string row22;  // from column 2
        std::string infoName;
    };
    const std::string creation = "ERROR: Creating output file.", reading = "ERROR: Reading file.";
    const Case cases[] = {
        {"F6 \"t.fnt  \" Enter", {"t.fnt"}, "", "EGA (8x14)"},
        {"F5 \"t.c \" Enter", {"t.c"}, "", "EGA (8x14)"},
        {"F6 \"   \" Enter", {}, creation, "EGA (8x14)"},
        {"F4 \"f.fnt \" Enter", {}, "", "f.fnt"},
        {"F4 \" \" Enter", {}, reading, "EGA (8x14)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        writeFile(dir / "f.fnt", font);
        const EditorRun r = runEditorScript(dir, c.script);
        ASSERT_EQ(r.run.exitStatus, keysRanOut) << r.run.err;
        std::set<std::string> expected = {"f.fnt", "keys.txt", "screen.png"};
        expected.insert(c.written.begin(), c.written.end());
        EXPECT_EQ(filesIn(dir), expected);
        if (!c.row22.empty()) EXPECT_EQ(screenText(r.screen, 22, 2, c.row22.size()), c.row22);
        EXPECT_EQ(screenText(r.screen, 14, 15, 17 + c.infoName.size() + 1),
                  "FONT NAME        " + c.infoName + " ");
    }
}

// glymora FILE opens the font after the title as F4 does with the name
// typed: the same screen (the font, its name, or the reading error awaiting
// its key), the same title line on standard error, the same undo step. The
// grid then shows the new font's glyph, as after F4 once the glyph editor
// has been opened and left.
TEST(PromptsEndToEnd, AFileNamedAtStartOpensAsF4OpensIt) {
    std::string fnt(fontFileIdText, fontFileIdBytes);
    fnt += static_cast<char>(fontFileEndOfText);
    for (int i = 0; i < 256 * 10; ++i) fnt += static_cast<char>(i * 7);
    // A PSF2 of 512 glyphs of 16 rows, no table.
    std::string psf = "\x72\xB5\x4A\x86";
    for (uint32_t field : {0u, 32u, 0u, 512u, 16u, 16u, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    for (int i = 0; i < 512 * 16; ++i) psf += static_cast<char>(i * 13 + i / 16);
    struct Case {
        std::string file;   // the argument, UTF-8 as the system spells it
        std::string typed;  // the same name in the key script
        std::string after;  // keys after the load
        bool loads;
    };
    const Case cases[] = {
        {"f.fnt", "f.fnt", "", true},
        {"f.fnt", "f.fnt", "Ctrl+Z", true},
        {"caf\xC3\xA9.fnt", "caf\xC3\xA9.fnt", "Right", true},
        {"whole.psf", "whole.psf", "PgDn", true},
        {"missing.fnt", "missing.fnt", "", false},
        {"missing.fnt", "missing.fnt", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.after);
        TempDir a, b;
        for (const TempDir* dir : {&a, &b}) {
            writeFile(*dir / "f.fnt", fnt);
            writeFile(*dir / "caf\xC3\xA9.fnt", fnt);
            writeFile(*dir / "whole.psf", psf);
        }
        const EditorRun opened = runEditorScript(a, c.after, "vga", {c.file});
        const EditorRun typed = runEditorScript(
            b, "F4 \"" + c.typed + "\" Enter " + (c.loads ? "Enter Esc " : "") + c.after, "vga");
        ASSERT_EQ(opened.run.exitStatus, keysRanOut) << opened.run.err;
        EXPECT_EQ(differingPixels(opened.screen, typed.screen), 0);
        EXPECT_EQ(opened.run.err, typed.run.err);
    }
}

// Names longer than the prompt's 50 cells, as the system's console fonts'
// full paths often are, are taken whole: a font read from a path of 200
// characters (the info box shows its end) and one saved there, the prompt
// then showing the name's last 50 characters.
TEST(PromptsEndToEnd, LongPathsAreTakenWhole) {
    TempDir dir;
    std::string folder;
    for (int i = 0; i < 6; ++i)
        folder += (i ? "/" : "") + std::string(30, static_cast<char>('a' + i));
    std::filesystem::create_directories(dir / folder);
    std::string font(fontFileIdText, fontFileIdBytes);
    font += static_cast<char>(fontFileEndOfText);
    font.append(256 * 10, '\x18');
    const std::string in = folder + "/in.fnt", out = folder + "/saved.fnt";
    ASSERT_GT(in.size(), 180u);
    writeFile(dir / in, font);
    const EditorRun loaded = runEditorScript(dir, "F4 \"" + in + "\" Enter");
    ASSERT_EQ(loaded.run.exitStatus, keysRanOut) << loaded.run.err;
    EXPECT_EQ(loaded.run.err, "");
    EXPECT_EQ(screenText(loaded.screen, 14, 15, 57),
              "FONT NAME        ..." + in.substr(in.size() - 37));
    EXPECT_EQ(screenText(loaded.screen, 16, 15, 19), "CHARACTER HEIGHT 10");

    const EditorRun saving = runEditorScript(dir, "F6 \"" + out + "\"");
    EXPECT_EQ(screenText(saving.screen, 20, 2, 76),
              "File name to save as " + out.substr(out.size() - 50) + "     ");
    const EditorRun saved = runEditorScript(dir, "F6 \"" + out + "\" Enter");
    ASSERT_EQ(saved.run.exitStatus, keysRanOut) << saved.run.err;
    EXPECT_EQ(std::filesystem::file_size(dir / out), 49u + 256u * 14u);
}

// Tab at a file-name prompt completes the name from its folder's names: a
// single match whole (a folder's with its "/"), several to their common
// part; a second Tab that adds nothing lists them on the message row, as
// many as fit, "..." for more; names starting with a dot only for a dot.
TEST(PromptsEndToEnd, TabCompletesNamesFromTheFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "f" / "fonts");
    std::filesystem::create_directories(dir / "many");
    std::string font(fontFileIdText, fontFileIdBytes);
    font += static_cast<char>(fontFileEndOfText);
    font.append(256 * 10, '\x18');
    for (const char* name : {"alpha.fnt", "alpine.fnt", "beta.fnt", ".hidden", "fonts/deep.fnt"})
        writeFile(dir / "f" / name, font);
    for (int i = 0; i < 20; ++i) writeFile(dir / "many" / ("n" + std::to_string(100 + i)), "");
    struct Case {
        std::string keys;  // after F4 (the read prompt, its field at column 21)
        std::string field;
        std::string row22;  // when listed
    };
    std::string manyListed;
    for (int i = 0; i < 12; ++i) manyListed += "n" + std::to_string(100 + i) + "  ";
    manyListed += "...";
    const Case cases[] = {
        {"\"f/b\" Tab", "f/beta.fnt", ""},
        {"\"f/al\" Tab", "f/alp", ""},
        {"\"f/al\" Tab Tab", "f/alp", "alpha.fnt  alpine.fnt"},
        {"\"f/\" Tab Tab", "f/", "alpha.fnt  alpine.fnt  beta.fnt  fonts/"},
        {"\"f/.\" Tab", "f/.hidden", ""},
        {"\"f/fo\" Tab", "f/fonts/", ""},
        {"\"f/fo\" Tab Tab", "f/fonts/deep.fnt", ""},
        {"\"f/x\" Tab Tab", "f/x", ""},
        {"\"f/al\" Tab \"h\" Tab", "f/alpha.fnt", ""},
        {"\"many/n\" Tab", "many/n1", ""},
        {"\"many/n\" Tab Tab Tab", "many/n1", manyListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const EditorRun r = runEditorScript(dir, "F4 " + c.keys);
        ASSERT_EQ(r.run.exitStatus, keysRanOut) << r.run.err;
        EXPECT_EQ(screenText(r.screen, 20, 21, 51),
                  c.field + std::string(51 - c.field.size(), ' '));
        if (!c.row22.empty())
            EXPECT_EQ(screenText(r.screen, 22, 2, 76),
                      c.row22 + std::string(76 - c.row22.size(), ' '));
        else
            EXPECT_EQ(screenText(r.screen, 22, 2, 14), "F6 Save As Bin");
    }
    // Enter takes the completed name; the list is gone again (the save
    // prompt's row is blank, the question then stands alone on it).
    const EditorRun loaded = runEditorScript(dir, "F4 \"f/b\" Tab Enter");
    EXPECT_EQ(screenText(loaded.screen, 14, 15, 27), "FONT NAME        f/beta.fnt");
    const EditorRun asked = runEditorScript(dir, "F6 \"f/al\" Tab Tab \"ha.fnt\" Enter");
    EXPECT_EQ(screenText(asked.screen, 22, 2, 76),
              "File already exists! Do you want to replace it? (y/N) " + std::string(22, ' '));
}

}  // namespace
