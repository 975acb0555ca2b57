// Saving, changing and loading a font through the real editor, headless,
// driven by a key script.
#include <gtest/gtest.h>

#include <string>

#include "fontfile/font_file.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"
#include "tests/fontfile/xbin_art.h"

namespace {

// Panel slot of character c: origin of its glyph pixels.
int slotX(int c) {
    return 108 + 16 * (c % 33);
}
int slotY(int c) {
    return 8 + 20 * (c / 33);
}

// Runs glymora in `dir` with the key script; gives the screen it ends on.
host::IndexedImage runWithKeys(const TempDir& dir, const std::string& script) {
    EditorRun result = runEditorScript(dir, script);
    EXPECT_EQ(result.run.exitStatus, 3) << result.run.err;
    return result.screen;
}

bool slotIsGrey(const host::IndexedImage& screen, int c) {
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            if (screen.at(slotX(c) + x, slotY(c) + y) != 7) return false;
    return true;
}

// Save as binary and as C, then set the top-left pixel of glyph 0.
const std::string saveAndEdit = "F6 \"f.fnt\" Enter F5 \"f.c\" Enter Enter Space Esc";

TEST(FontFileE2e, SaveChangeLoadRestoresTheFont) {
    {
        TempDir dir;
        EXPECT_FALSE(slotIsGrey(runWithKeys(dir, saveAndEdit + "\n"), 0)) << "the edit shows";
    }
    TempDir dir;
    const host::IndexedImage screen = runWithKeys(dir, saveAndEdit + " F4 \"f.fnt\" Enter\n");

    const std::string file = readFile(dir / "f.fnt");
    ASSERT_EQ(file.size(), 3633u);
    EXPECT_EQ(file.substr(0, 49),
              std::string("GLYMORA definition file Made by the Glymora team\x1a"));
    EXPECT_TRUE(file.substr(49) ==
                std::string(reinterpret_cast<const char*>(host::romFont8x14), 256 * 14))
        << "the start-up font is the 8x14 ROM font";

    const std::string source = readFile(dir / "f.c");
    EXPECT_EQ(source.rfind("/* Font definition data from GLYMORA */\r\n"
                           "/* Character height is 14 */\r\n\r\nunsigned char data[] = { ",
                           0),
              0u);
    EXPECT_EQ(source.substr(source.size() - 30), " };\r\n" + std::string(25, ' '));

    // The loaded font replaced the edited glyph, and the info box names the file.
    EXPECT_TRUE(slotIsGrey(screen, 0));
    EXPECT_EQ(screenText(screen, 14, 15, 25), "FONT NAME        f.fnt   ");
    EXPECT_EQ(screenText(screen, 16, 15, 19), "CHARACTER HEIGHT 14");
}

// A save writes the height set with F7; saving again under the same name asks
// first, and the screen shows the question until it is answered.
TEST(FontFileE2e, SaveFollowsTheHeightAndAsksBeforeReplacing) {
    TempDir dir;
    const EditorRun asked = runEditorScript(
        dir, "F7 \"8\" Enter F6 \"h.fnt\" Enter F7 \"16\" Enter F6 \"h.fnt\" Enter\n");
    EXPECT_EQ(asked.run.exitStatus, 3) << asked.run.err;
    EXPECT_EQ(readFile(dir / "h.fnt").size(), 2097u);
    EXPECT_EQ(screenText(asked.screen, 20, 2, 65),
              "Saving VGA font definition data as binary file. Please wait      ");
    EXPECT_EQ(screenText(asked.screen, 22, 2, 54),
              "File already exists! Do you want to replace it? (y/N) ");

    const EditorRun replaced = runEditorScript(dir, "F7 \"16\" Enter F6 \"h.fnt\" Enter y\n");
    EXPECT_EQ(replaced.run.exitStatus, 3) << replaced.run.err;
    EXPECT_EQ(readFile(dir / "h.fnt").size(), 4145u);
    EXPECT_EQ(screenText(replaced.screen, 22, 2, 14), "F6 Save As Bin");
}

// Names typed with accented letters (as characters, or with Alt and the
// keypad) are UTF-8 names on disk, and an existing UTF-8 name can be typed.
TEST(FontFileE2e, TypedNamesAreUtf8Names) {
    TempDir dir;
    const EditorRun saved = runEditorScript(dir, "F6 \"caf\xC3\xA9\" Alt+127 Enter\n");
    EXPECT_EQ(saved.run.exitStatus, 3) << saved.run.err;
    EXPECT_EQ(readFile(dir / "caf\xC3\xA9\xE2\x8C\x82").size(), 3633u);

    writeFile(dir / "\xC3\xBC.fnt", std::string(49 + 256 * 9, '\0'));
    const EditorRun loaded = runEditorScript(dir, "F4 Alt+129 \".fnt\" Enter\n");
    EXPECT_EQ(loaded.run.exitStatus, 3) << loaded.run.err;
    EXPECT_EQ(screenText(loaded.screen, 16, 15, 19), "CHARACTER HEIGHT 09");
    EXPECT_EQ(screenText(loaded.screen, 14, 32, 5), "\x81.fnt");
}

// F4 reads a console font as one, glyph n into slot n: the glyphs saved
// again with F6 are the file's first 256, as the converter takes them. A
// console font of glyphs the editor cannot hold gives the reading error and
// leaves the font as it was.
TEST(FontFileE2e, F4ReadsConsoleFontsInTheirOwnOrder) {
    const std::string console = "/usr/share/consolefonts/lat9w-16.psf.gz";
    TempDir dir;
    ProgramRun converted =
        runProgram(programPath("glymconv"), {"--first-256", console, "want.fnt"}, {}, dir.path());
    ASSERT_EQ(converted.exitStatus, 0) << converted.err;
    const EditorRun loaded =
        runEditorScript(dir, "F4 \"" + console + "\" Enter F6 \"got.fnt\" Enter\n");
    EXPECT_EQ(loaded.run.exitStatus, 3) << loaded.run.err;
    EXPECT_EQ(screenText(loaded.screen, 16, 15, 19), "CHARACTER HEIGHT 16");
    EXPECT_EQ(readFile(dir / "got.fnt"), readFile(dir / "want.fnt"));

    // Taller fonts open, and a BDF in codes of its own with its one glyph;
    // the info box says how many glyphs a font of other than 256 has.
    writeFile(dir / "far.bdf",
              "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR x\nENCODING 9000\n"
              "BBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n");
    const struct {
        const char* name;
        const char* heightLine;
        const char* glyphsLine;
    } opened[] = {
        {"/usr/share/consolefonts/LatArCyrHeb-19.psf.gz", "CHARACTER HEIGHT 19",
         "glyphs 0-255 of 512  "},
        {"far.bdf", "CHARACTER HEIGHT 08", "glyphs 0-0 of 1      "},
    };
    for (const auto& o : opened) {
        const EditorRun run = runEditorScript(dir, std::string("F4 \"") + o.name + "\" Enter\n");
        EXPECT_EQ(screenText(run.screen, 16, 15, 19), o.heightLine) << o.name;
        EXPECT_EQ(screenText(run.screen, 18, 15, 21), o.glyphsLine) << o.name;
    }
    // A PSF2 font of 16 x 16 glyphs is too wide.
    std::string wide = {'\x72', '\xB5', '\x4A', '\x86'};
    for (uint32_t field : {0u, 32u, 0u, 256u, 32u, 16u, 16u})
        for (int shift = 0; shift < 32; shift += 8) wide += static_cast<char>(field >> shift);
    wide.append(256 * 32, '\x55');
    writeFile(dir / "wide.psf", wide);
    for (const std::string& unusable : {std::string("wide.psf")}) {
        const EditorRun refused =
            runEditorScript(dir, "F4 \"" + unusable + "\" Enter Enter F6 \"kept.fnt\" Enter y\n");
        EXPECT_EQ(refused.run.exitStatus, 3) << refused.run.err;
        EXPECT_EQ(readFile(dir / "kept.fnt").substr(49),
                  std::string(reinterpret_cast<const char*>(host::romFont8x14), 256 * 14))
            << unusable;
        const EditorRun error = runEditorScript(dir, "F4 \"" + unusable + "\" Enter\n");
        EXPECT_EQ(screenText(error.screen, 22, 2, 46),
                  "ERROR: Reading file. (Press A key To Continue)")
            << unusable;
    }
}

// On Linux a failed read or save also says why, in the system's words (or
// the reader's), and a save what it wrote, on standard error as in the title.
TEST(FontFileE2e, ReadsAndSavesSayWhatBecameOfTheFile) {
    TempDir dir;
    std::string wide = {'\x72', '\xB5', '\x4A', '\x86'};
    for (uint32_t field : {0u, 32u, 0u, 256u, 32u, 16u, 12u})
        for (int shift = 0; shift < 32; shift += 8) wide += static_cast<char>(field >> shift);
    wide.append(256 * 32, '\x55');
    writeFile(dir / "wide.psf", wide);
    std::filesystem::create_directory(dir / "folder");
    const EditorRun run = runEditorScript(
        dir,
        "F4 \"missing.fnt\" Enter x F4 \"wide.psf\" Enter x F6 \"nodir/a.fnt\" Enter x "
        "F6 \"folder\" Enter x F6 \"a.psf\" Enter F5 \"a.c\" Enter F5 \"b.fnt\" Enter "
        "F6 \"b.c\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3);
    EXPECT_EQ(run.run.err,
              "glymora: cannot read missing.fnt: No such file or directory\n"
              "glymora: cannot read wide.psf: glyphs are 12 pixels wide; only 8 can be used\n"
              "glymora: cannot save to nodir/a.fnt: no such folder\n"
              "glymora: cannot save to folder: it is a folder\n"
              "glymora: saved a.psf: PSF2, 256 glyphs, Unicode table\n"
              "glymora: saved a.c: C source, 256 glyphs of 14 rows\n"
              // What was written, whatever the name says.
              "glymora: saved b.fnt: C source, 256 glyphs of 14 rows\n"
              "glymora: saved b.c: font file, 256 glyphs of 14 rows\n");
    EXPECT_EQ(readFile(dir / "b.c").substr(0, 48),
              "GLYMORA definition file Made by the Glymora team");
}

// F4 reads the font of XBIN art (by its content, whatever its name), all of
// its 256 or 512 glyphs in order; F6 gives them back. Art without a font of
// its own is refused with the reason and leaves the font as it was.
TEST(FontFileE2e, F4ReadsTheFontOfXbinArt) {
    using namespace xbintest;
    TempDir dir;
    const auto save = [&](const char* name, const std::vector<uint8_t>& bytes) {
        writeFile(dir / name, std::string(bytes.begin(), bytes.end()));
    };
    save("art.xb", art(3, 1, 16, palette | font | packed, rows(256, 16),
                       "\xC2"
                       "A\x07"));
    save("wide.art", art(2, 1, 8, font | chars512, rows(512, 8),
                         "A\x07"
                         "B\x07"));
    save("plain.xb", art(2, 1, 16, palette, {},
                         "A\x07"
                         "B\x07"));

    const EditorRun loaded = runEditorScript(dir, "F4 \"art.xb\" Enter F6 \"got.fnt\" Enter\n");
    EXPECT_EQ(loaded.run.exitStatus, 3) << loaded.run.err;
    EXPECT_EQ(screenText(loaded.screen, 16, 15, 19), "CHARACTER HEIGHT 16");
    const std::vector<uint8_t> want = rows(256, 16);
    EXPECT_EQ(readFile(dir / "got.fnt").substr(fontFileHeaderBytes),
              std::string(want.begin(), want.end()));

    const EditorRun wide = runEditorScript(dir, "F4 \"wide.art\" Enter F6 \"got.f08\" Enter\n");
    EXPECT_EQ(screenText(wide.screen, 16, 15, 19), "CHARACTER HEIGHT 08");
    EXPECT_EQ(screenText(wide.screen, 18, 15, 21), "glyphs 0-255 of 512  ");
    const std::vector<uint8_t> want512 = rows(512, 8);
    EXPECT_EQ(readFile(dir / "got.f08"), std::string(want512.begin(), want512.end()));

    const EditorRun refused =
        runEditorScript(dir, "F4 \"plain.xb\" Enter Enter F6 \"kept.fnt\" Enter y\n");
    EXPECT_EQ(refused.run.err,
              "glymora: cannot read plain.xb: this XBIN has no font of its own (its font flag is "
              "not set): its art is shown in the display's font\n"
              "glymora: saved kept.fnt: font file, 256 glyphs of 14 rows\n");
    EXPECT_EQ(readFile(dir / "kept.fnt").substr(fontFileHeaderBytes),
              std::string(reinterpret_cast<const char*>(host::romFont8x14), 256 * 14));
}

}  // namespace
