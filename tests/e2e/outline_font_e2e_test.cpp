// Outline fonts made into text-mode fonts by the real programs: glymconv
// with the system's DejaVu Sans Mono and Liberation Mono, its results read
// by kbd's psfxtable, the editor's F4 with its height question, and the
// refusals of broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"

namespace {

// Absolute paths, so they still resolve when a program runs inside a test's temporary directory.
// The tests below read these installed fonts in place or copy them, and write only inside their
// TempDir.
const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string liberation = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

// Runs glymconv with the test's directory as its working directory, so bare names such as
// "out.psf" in args are read and written there.
ProgramRun conv(const TempDir& dir, const std::vector<std::string>& args) {
    return runProgram(programPath("glymconv"), args, {}, dir.path());
}

// psfxtable's listing of a font's table: each glyph's characters.
std::map<int, std::set<char32_t>> psfxtableListing(const TempDir& dir, const std::string& font) {
    // The font name goes into the shell command unquoted, so callers must pass a plain name
    // without spaces or shell characters.
    const ProgramRun run =
        runProgram("/bin/sh", {"-c", "psfxtable -i " + font + " -ot table.txt"}, {}, dir.path());
    // A failure here doesn't stop the helper: it goes on to read table.txt, and the caller's
    // comparison then fails as well.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::map<int, std::set<char32_t>> glyphs;
    std::istringstream lines(readFile(dir / "table.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and # lines carry no glyph, and std::stoi below would throw on them.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string glyph, character;
        words >> glyph;
        // Base 16 accepts the number with or without a 0x prefix: "0x041" gives glyph 65.
        const int g = std::stoi(glyph, nullptr, 16);
        // Only words starting with U+ count: "U+00e9" loses its first two characters and is read
        // as hex 0xE9. An entry in glyphs is made only when a character is inserted, so a glyph
        // without characters has no key in the map.
        while (words >> character)
            if (character.rfind("U+", 0) == 0)
                glyphs[g].insert(
                    static_cast<char32_t>(std::stoul(character.substr(2), nullptr, 16)));
    }
    return glyphs;
}

// For each font and character set, makes a PSF, has psfxtable list its table and compares every
// glyph with charsetGlyphs. The expected characters come from the set and not from the font, so a
// character the font lacks must still be in the table, as with the three Greek ones missing from
// Liberation Mono.
TEST(OutlineFontsMade, EverySetOfBothFontsIsReadByPsfxtableWithItsWholeTable) {
    using fontformats::Charset;
    for (const std::string& font : {dejavu, liberation}) {
        ASSERT_TRUE(std::filesystem::exists(font)) << font << " (install-deps.sh test installs it)";
        for (Charset set : {Charset::cp437, Charset::latin1, Charset::latin2, Charset::cyrillic,
                            Charset::greek, Charset::consoleUnion}) {
            // A fresh directory for each set keeps an earlier out.psf or table.txt from standing
            // in for one that was not made.
            TempDir dir;
            const std::string name = fontformats::charsetName(set);
            const ProgramRun made =
                conv(dir, {"--height", "16", "--charset", name, font, "out.psf"});
            ASSERT_EQ(made.exitStatus, 0) << made.err;
            const auto listing = psfxtableListing(dir, "out.psf");
            const auto glyphs = fontformats::charsetGlyphs(set);
            size_t listed = 0;
            for (size_t g = 0; g < glyphs.size(); ++g) {
                // As sets, the two sides compare without regard to order or repeats.
                const std::set<char32_t> expected(glyphs[g].begin(), glyphs[g].end());
                const auto it = listing.find(static_cast<int>(g));
                // A glyph absent from the listing counts as one with no characters, which is right
                // only if the set gives it none.
                EXPECT_EQ(it == listing.end() ? std::set<char32_t>{} : it->second, expected)
                    << font << " " << name << " glyph " << g;
                listed += expected.size();
            }
            // Guards against a pass where both sides are nearly empty. The division is on
            // integers: for 256 glyphs the bound is 204, so at least 205 characters must be
            // listed.
            EXPECT_GT(listed, glyphs.size() * 4 / 5) << name;
            // What was made, said by --info.
            const ProgramRun info =
                conv(dir, {"--info", "--height", "16", "--charset", name, font});
            EXPECT_EQ(info.exitStatus, 0);
            EXPECT_NE(info.out.find("glyphs: " + std::to_string(glyphs.size())), std::string::npos)
                << info.out;
            EXPECT_NE(info.out.find("made from: "), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("character set: " + name), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("\nmissing: "), std::string::npos) << info.out;
        }
    }
}

TEST(OutlineFontsMade, MissingCharactersAreNamedAndTheFontStillMade) {
    TempDir dir;
    // Liberation Mono has no ypogegrammeni, drachma sign or replacement character.
    const ProgramRun made =
        conv(dir, {"--height", "14", "--charset", "greek", liberation, "g.psf"});
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    // The whole of the error output is compared, so any further warning fails the test too.
    EXPECT_EQ(made.err, "glymconv: " + liberation +
                            ": warning: 3 characters the font lacks, left blank: U+037A \u037A, "
                            "U+20AF \u20AF, U+FFFD \uFFFD\n");
    const ProgramRun info =
        conv(dir, {"--info", "--height", "14", "--charset", "greek", liberation});
    EXPECT_NE(info.out.find("missing: 3 (U+037A"), std::string::npos) << info.out;
    // Code page 437 order makes a font file for DOS and the editor too.
    const ProgramRun fnt = conv(dir, {"--height", "14", dejavu, "d.fnt"});
    EXPECT_EQ(fnt.exitStatus, 0) << fnt.err;
    // A glyph row is one byte, so 256 glyphs of 14 rows take 3584 bytes after the header.
    EXPECT_EQ(std::filesystem::file_size(dir / "d.fnt"), fontFileHeaderBytes + 256u * 14);
}

TEST(OutlineFontsMade, BrokenFilesAndWrongOptionsAreRefusedAndNothingIsWritten) {
    TempDir dir;
    const std::string whole = readFile(dejavu);
    writeFile(dir / "cut.ttf", whole.substr(0, 4000));
    // The length 6 is needed because the literal starts with a zero byte, and without it the
    // string would be empty. With the 400 filler bytes the file has the 406 bytes named in the
    // expected message.
    writeFile(dir / "garbage.ttf", std::string("\0\1\0\0\0\1", 6) + std::string(400, '\x7F'));
    writeFile(dir / "font.ttf", whole);
    writeFile(dir / "font.psf", "");
    // Status 1 goes with a file whose contents are refused, status 2 with options that are wrong
    // or missing.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--height", "16", "cut.ttf", "out.psf"},
         1,
         "glymconv: cut.ttf: cut short: its tables go past the end of the file (4000 bytes)\n"},
        {{"--height", "16", "garbage.ttf", "out.psf"},
         1,
         "glymconv: garbage.ttf: cut short: its tables go past the end of the file (406 bytes)\n"},
        {{"font.ttf", "out.psf"},
         2,
         "glymconv: font.ttf is an outline font: give --height N (8 to 32), the rows of the glyphs "
         "made of it\nTry 'glymconv --help' for more.\n"},
        {{"--height", "7", "font.ttf", "out.psf"},
         2,
         "glymconv: --height takes 8 to 32 for an outline font, not 7\nTry 'glymconv --help' for "
         "more.\n"},
        {{"--height", "16", "--charset", "latin3", "font.ttf", "out.psf"},
         2,
         "glymconv: unknown character set latin3 (cp437, latin1, latin2, cyrillic, greek, "
         "union)\nTry 'glymconv --help' for more.\n"},
        {{"--charset", "latin1", "font.psf", "out.psf"},
         2,
         "glymconv: --charset, --size and --baseline are for an outline font (.ttf, .otf) as "
         "INPUT\nTry 'glymconv --help' for more.\n"},
    };
    for (const auto& k : cases) {
        const ProgramRun run = conv(dir, k.args);
        // The argument before the last is the input in each case, so it names the failing one.
        EXPECT_EQ(run.exitStatus, k.status) << k.args[k.args.size() - 2];
        if (!k.err.empty()) EXPECT_EQ(run.err, k.err);
        // The cases share one directory, so an output left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.psf"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.ttf"));
    }
    // --size and --baseline override the fit.
    const ProgramRun sized =
        conv(dir, {"--info", "--height", "16", "--size", "10", "--baseline", "11", "font.ttf"});
    // The report gives the row just above the baseline: --baseline 11 reads as "under row 10".
    EXPECT_NE(sized.out.find("at 10 pixels, baseline under row 10"), std::string::npos)
        << sized.out;
}

TEST(OutlineFontsMade, TheEditorAsksForTheHeightAndOpensTheMadeFont) {
    TempDir dir;
    writeFile(dir / "font.ttf", readFile(dejavu));
    writeFile(dir / "cut.ttf", readFile(dejavu).substr(0, 4000));
    // The reference for the byte comparison below. Neither this call nor the editor script names a
    // character set, so the two programs' defaults must agree.
    ASSERT_EQ(conv(dir, {"--height", "16", "font.ttf", "conv.psf"}).exitStatus, 0);
    // The question stands where the reading message was.
    const EditorRun asked = runEditorScript(dir, "F4 \"font.ttf\" Enter \"1\"\n");
    // The script stops before Enter, so the question is still open with the typed digit and the
    // cursor after it. The last argument is the length of the text expected, here 50.
    EXPECT_EQ(screenText(asked.screen, 20, 2, 50),
              "Character height of the font made of it (8-32): 1_");
    // Made at 16 rows: the same font glymconv makes, saved from the editor.
    const EditorRun opened =
        runEditorScript(dir, "F4 \"font.ttf\" Enter \"16\" Enter F6 \"out.psf\" Enter\n");
    EXPECT_EQ(opened.run.exitStatus, 3) << opened.run.err;
    EXPECT_EQ(readFile(dir / "out.psf"), readFile(dir / "conv.psf"));
    EXPECT_NE(opened.run.err.find("glymora: made 8x16 of font.ttf; made from: DejaVu Sans Mono"),
              std::string::npos)
        << opened.run.err;
    EXPECT_EQ(screenText(opened.screen, 16, 15, 19), "CHARACTER HEIGHT 16");
    // Esc at the question, and a broken file (refused before any question).
    const EditorRun escaped = runEditorScript(dir, "F4 \"font.ttf\" Enter Esc\n");
    EXPECT_NE(escaped.run.err.find("cannot read font.ttf: an outline font, and no character "
                                   "height (8 to 32) was given"),
              std::string::npos)
        << escaped.run.err;
    // The script gives no height, as the file must be refused before one is asked for.
    const EditorRun broken = runEditorScript(dir, "F4 \"cut.ttf\" Enter\n");
    EXPECT_NE(broken.run.err.find("cannot read cut.ttf: cut short: its tables go past the end"),
              std::string::npos)
        << broken.run.err;
    EXPECT_EQ(screenText(broken.screen, 22, 2, 20), "ERROR: Reading file.");
    // Raw rows named so stay raw rows, even when they start as an outline font does.
    std::string rows(256 * 16, '\0');
    // Replaces six bytes by six, so the file stays at 4096 bytes: 256 glyphs of 16 rows, the
    // height expected on the screen.
    rows.replace(0, 6, std::string("\0\1\0\0\0\1", 6));
    writeFile(dir / "rows.f16", rows);
    const EditorRun raw = runEditorScript(dir, "F4 \"rows.f16\" Enter\n");
    // Empty error output shows that neither a refusal nor a "made from" message came up.
    EXPECT_EQ(raw.run.err, "");
    EXPECT_EQ(screenText(raw.screen, 16, 15, 19), "CHARACTER HEIGHT 16");
    // The loader cannot ask: it says how to make a console font of it.
    const ProgramRun loaded =
        runProgram(programPath("glymload"), {"font.ttf"}, {{"GLYM_VIDEO", "headless"}}, dir.path());
    EXPECT_EQ(loaded.exitStatus, 1);
    EXPECT_NE(loaded.err.find("glymconv --height N"), std::string::npos) << loaded.err;
}

}  // namespace
