// Fonts keep what they hold through every path that can hold it: every
// 8-pixel-wide console font on this system, through glymconv to PSF, through
// BDF and through a PNG sheet, and through the editor, read back by kbd's
// psfxtable and by the project's own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using fontformats::Font;

const fs::path consoleFonts = "/usr/share/consolefonts";

Font readPsfFile(const fs::path& path, std::string* error) {
    const std::string bytes = readFile(path);
    const fontformats::ReadResult read = fontformats::readPsf(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    *error = read.error;
    return read.font;
}

// The bitmap each character and sequence shows (the first glyph that names it).
std::map<std::u32string, fontformats::GlyphRows> mapping(const Font& font) {
    std::map<std::u32string, fontformats::GlyphRows> shown;
    for (const fontformats::Glyph& g : font.glyphs)
        for (const std::u32string& c : g.characters) shown.emplace(c, g.rows);
    return shown;
}

// psfxtable's listing of a font's table, its comment lines left out; with
// `mayFail`, empty when kbd does not take the file.
std::string kbdTable(const fs::path& dir, const std::string& psf, bool mayFail = false) {
    const ProgramRun run = runProgram("/bin/sh", {"-c", "psfxtable -i \"$0\" -ot -", psf}, {}, dir);
    if (mayFail && run.exitStatus != 0) return "";
    EXPECT_EQ(run.exitStatus, 0) << psf << ": " << run.err;
    std::string table;
    size_t at = 0;
    while (at < run.out.size()) {
        size_t end = run.out.find('\n', at);
        if (end == std::string::npos) end = run.out.size();
        if (run.out[at] != '#') table += run.out.substr(at, end - at + 1);
        at = end + 1;
    }
    return table;
}

std::string unpacked(const fs::path& dir, const fs::path& gz, const std::string& name) {
    const ProgramRun run =
        runProgram("/bin/sh", {"-c", "gzip -dc \"$0\" > \"$1\"", gz.string(), name}, {}, dir);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return (dir / name).string();
}

TEST(LosslessConsoleFonts, EveryFontKeepsItsGlyphsOrderAndCharacters) {
    std::vector<fs::path> fonts;
    for (const auto& entry : fs::directory_iterator(consoleFonts)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.substr(name.size() - 7) == ".psf.gz")
            fonts.push_back(entry.path());
    }
    std::sort(fonts.begin(), fonts.end());
    ASSERT_GT(fonts.size(), 50u) << "the console-data fonts";
    TempDir dir;
    // Every conversion in one shell, font after font.
    std::string script = "set -e\n";
    std::vector<fs::path> usable;
    for (const fs::path& font : fonts) {
        const fs::path folder = dir / font.filename().string();
        fs::create_directories(folder);
        const std::string psf = unpacked(folder, font, "in.psf");
        std::string error;
        readPsfFile(psf, &error);
        if (!error.empty()) continue;  // 9 pixels wide and the like: refused, as glymconv says
        usable.push_back(folder);
        script += "cd '" + folder.string() +
                  "'\n$GLYMCONV in.psf a.psf\n$GLYMCONV in.psf a.bdf\n$GLYMCONV a.bdf b.psf\n"
                  "$GLYMCONV in.psf a.png\n$GLYMCONV a.png c.psf\n";
    }
    ASSERT_GT(usable.size(), 50u);
    const ProgramRun run =
        runProgram("/bin/sh", {"-c", script}, {{"GLYMCONV", programPath("glymconv").string()}},
                   dir.path(), 600);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const fs::path& folder : usable) {
        SCOPED_TRACE(folder.filename().string());
        std::string error;
        const Font original = readPsfFile(folder / "in.psf", &error);
        const auto originalMap = mapping(original);
        for (const char* route : {"a.psf", "b.psf", "c.psf"}) {
            Font back = readPsfFile(folder / route, &error);
            ASSERT_EQ(error, "") << route;
            const bool throughBdf = std::string(route) == "b.psf";
            // X fonts name every glyph: one without a table comes back with
            // the code page 437 names of its first 256.
            if (throughBdf && original.table != fontformats::Table::unicode) continue;
            EXPECT_TRUE(mapping(back) == originalMap) << route << ": characters show other bitmaps";
            if (throughBdf) continue;  // BDF keeps the mapping, not the order
            back.psfVersion = original.psfVersion;
            EXPECT_TRUE(back == original) << route << ": other glyphs or another order";
        }
        // kbd reads what it wrote the same; a few files of the font packages
        // it refuses itself (bytes after the table).
        const std::string kbdOriginal = kbdTable(folder, "in.psf", true);
        if (original.table == fontformats::Table::unicode && !kbdOriginal.empty()) {
            EXPECT_EQ(kbdTable(folder, "a.psf"), kbdOriginal);
        }
    }
}

// F4 a 512-glyph console font with a table, one pixel of glyph 65 changed,
// F6 to a .psf.gz: only that glyph differs, and the version, count and table
// stay; F6 to a font file says on standard error what it leaves out.
TEST(LosslessEditor, AConsoleFontSavedAgainChangesOnlyTheEditedGlyph) {
    TempDir dir;
    const fs::path font = consoleFonts / "LatArCyrHeb-16.psf.gz";
    std::string toGlyph65 = "Down";  // 33 slots a row
    for (int i = 33; i < 65; ++i) toGlyph65 += " Right";
    const EditorRun edited =
        runEditorScript(dir, "F4 \"" + font.string() + "\" Enter " + toGlyph65 +
                                 " Enter Space Esc F6 \"x.psf.gz\" Enter F6 \"x.fnt\" Enter\n");
    EXPECT_EQ(edited.run.exitStatus, 3) << edited.run.err;
    const std::string before = readFile(unpacked(dir.path(), font, "in.psf"));
    const std::string after = readFile(unpacked(dir.path(), dir / "x.psf.gz", "x.psf"));
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(before.substr(0, 4), std::string("\x36\x04\x03\x10", 4)) << "PSF1, 512, a table";
    for (size_t i = 0; i < before.size(); ++i) {
        const bool inGlyph65 = i >= 4 + 65 * 16 && i < 4 + 66 * 16;
        if (!inGlyph65) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(static_cast<uint8_t>(after[4 + 65 * 16] ^ before[4 + 65 * 16]), 0x80)
        << "the pixel at the top left";
    EXPECT_EQ(kbdTable(dir.path(), "x.psf"), kbdTable(dir.path(), "in.psf"));
    EXPECT_NE(edited.run.err.find("saved x.fnt: font file, 256 glyphs of 16 rows; left out 256 "
                                  "glyphs past 255 and the Unicode table (545 characters)"),
              std::string::npos)
        << edited.run.err;
}

// A console font of fewer than 256 glyphs keeps its count when saved again,
// unless something is drawn in the slots past its glyphs.
TEST(LosslessEditor, AFontOfFewGlyphsKeepsItsCount) {
    TempDir dir;
    std::string psf = "\x72\xB5\x4A\x86";
    for (uint32_t field : {0u, 32u, 1u, 100u, 8u, 8u, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    for (int g = 0; g < 100; ++g) psf.append(8, static_cast<char>(g));
    for (int g = 0; g < 100; ++g) psf += std::string(1, static_cast<char>(0x20 + g % 90)) + "\xFF";
    writeFile(dir / "few.psf", psf);
    std::string toSlot200 = "Down Down Down Down Down Down";  // 198
    toSlot200 += " Right Right";
    const EditorRun run =
        runEditorScript(dir, "F4 \"few.psf\" Enter F6 \"same.psf\" Enter " + toSlot200 +
                                 " Enter Space Esc F6 \"more.psf\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    std::string error;
    Font original = readPsfFile(dir / "few.psf", &error);
    Font same = readPsfFile(dir / "same.psf", &error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(same == original);
    const Font more = readPsfFile(dir / "more.psf", &error);
    ASSERT_EQ(more.glyphs.size(), 201u) << "up to the slot drawn in";
    EXPECT_EQ(more.glyphs[200].rows[0], 0x80);
}

// A BDF gives the editor only some of code page 437: the slots it does not
// give stay blank, and a PSF saved from them names no character for them.
TEST(LosslessEditor, SlotsAFontLacksAreNoCharactersOfTheSavedFont) {
    TempDir dir;
    writeFile(dir / "two.bdf",
              "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\n"
              "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 2\n"
              "STARTCHAR A\nENCODING 65\nBBX 8 1 0 0\nBITMAP\n81\nENDCHAR\n"
              "STARTCHAR box\nENCODING 9472\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n");
    const EditorRun run = runEditorScript(dir, "F4 \"two.bdf\" Enter F6 \"two.psf\" Enter\n");
    EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
    std::string error;
    const Font saved = readPsfFile(dir / "two.psf", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(saved.glyphs.size(), 256u);
    for (int c = 0; c < 256; ++c) {
        const bool given = c == 0x41 || c == 0xC4;
        EXPECT_EQ(saved.glyphs[c].characters.empty(), !given) << c;
    }
    EXPECT_EQ(saved.glyphs[0xC4].characters, std::vector<std::u32string>{U"\u2500"});
    EXPECT_EQ(saved.glyphs[0xC4].rows[7], 0xFF);
    const ProgramRun info =
        runProgram(programPath("glymconv"), {"--info", "two.psf"}, {}, dir.path());
    EXPECT_NE(info.out.find("code page 437 characters: 2 of 256"), std::string::npos) << info.out;
}

// A sheet that an image editor saved without the table: --table-from gives
// it back from the font it came from.
TEST(LosslessConverter, TableFromPutsBackWhatASheetLost) {
    TempDir dir;
    const fs::path font = consoleFonts / "LatArCyrHeb-16.psf.gz";
    ASSERT_EQ(
        runProgram(programPath("glymconv"), {font.string(), "a.raw"}, {}, dir.path()).exitStatus,
        0);
    const ProgramRun back = runProgram(
        programPath("glymconv"),
        {"--height", "16", "--table-from", font.string(), "a.raw", "b.psf"}, {}, dir.path());
    ASSERT_EQ(back.exitStatus, 0) << back.err;
    std::string error;
    const Font original = readPsfFile(unpacked(dir.path(), font, "in.psf"), &error);
    Font rebuilt = readPsfFile(dir / "b.psf", &error);
    ASSERT_EQ(error, "");
    rebuilt.psfVersion = original.psfVersion;
    EXPECT_TRUE(rebuilt == original);
    const ProgramRun raw =
        runProgram(programPath("glymconv"), {font.string(), "c.raw"}, {}, dir.path());
    EXPECT_NE(raw.err.find("raw rows keep no Unicode table"), std::string::npos) << raw.err;
}

// A PSF2 font of `glyphs` glyphs of `height` rows, each row a pattern of its
// glyph and row; with `table`, glyph g stands for U+4E00 + g, glyph 1 also
// for the sequence U+0041 U+0308, glyph 2 for U+00C4 as well, and glyph 3
// for a sequence as long as a table may give (A and 15 combining marks).
std::string psf2Font(uint32_t glyphs, uint32_t height, bool table) {
    std::string psf = "\x72\xB5\x4A\x86";
    for (uint32_t field : {0u, 32u, table ? 1u : 0u, glyphs, height, height, 8u})
        for (int shift = 0; shift < 32; shift += 8) psf += static_cast<char>(field >> shift);
    for (uint32_t g = 0; g < glyphs; ++g)
        for (uint32_t r = 0; r < height; ++r) psf += static_cast<char>(g * 7 + r * 13 + 1);
    if (!table) return psf;
    for (uint32_t g = 0; g < glyphs; ++g) {
        std::string utf8;
        fontformats::appendUtf8(utf8, 0x4E00 + g);
        psf += utf8;
        if (g == 2) psf += "\xC3\x84";
        if (g == 1) psf += "\xFE\x41\xCC\x88";
        if (g == 3) {
            psf += "\xFE\x41";
            for (char32_t mark = 0x300; mark < 0x30F; ++mark) fontformats::appendUtf8(psf, mark);
        }
        psf += '\xFF';
    }
    return psf;
}

// F4 then F6 to the same name (in another folder) gives back the same file,
// for every format: a 512-glyph font with a sequence, a font of 32 rows, a
// console font and the X font made from it.
TEST(LosslessEditor, EveryFormatComesBackAsItWasRead) {
    TempDir dir;
    writeFile(dir / "seq.psf", psf2Font(512, 16, true));
    writeFile(dir / "tall.psf", psf2Font(256, 32, false));
    unpacked(dir.path(), consoleFonts / "LatArCyrHeb-16.psf.gz", "lat.psf");
    // X fonts of another tool's hand: comments, properties, glyph names and
    // boxes of their own; one whose characters all have code page 437 places
    // (the editor shows it in that order) and one with a character outside it.
    const std::string header =
        "STARTFONT 2.1\r\nCOMMENT made by hand\r\nFONT -misc-hand-medium-r-normal--8-80-75-75-c-80-"
        "iso10646-1\r\nSIZE 8 75 75\r\nFONTBOUNDINGBOX 8 8 0 -1\r\nSTARTPROPERTIES 3\r\n"
        "FONT_ASCENT 7\r\nFONT_DESCENT 1\r\nCHARSET_REGISTRY \"ISO10646\"\r\nENDPROPERTIES\r\n";
    const std::string glyphs =
        "STARTCHAR bee\r\nENCODING 66\r\nSWIDTH 500 0\r\nDWIDTH 8 0\r\nBBX 6 3 1 0\r\nBITMAP\r\n"
        "FC\r\n84\r\nFC\r\nENDCHAR\r\nSTARTCHAR capital_a\r\nENCODING 65\r\nSWIDTH 500 0\r\n"
        "DWIDTH 8 0\r\nBBX 5 2 0 2\r\nBITMAP\r\n70\r\n88\r\nENDCHAR\r\n";
    writeFile(dir / "placed.bdf", header + "CHARS 2\r\n" + glyphs + "ENDFONT\r\n");
    writeFile(dir / "own.bdf",
              header + "CHARS 3\r\n" + glyphs +
                  "STARTCHAR alpha\r\nENCODING 945\r\nSWIDTH 500 0\r\nDWIDTH 8 0\r\n"
                  "BBX 8 1 0 -1\r\nBITMAP\r\nFF\r\nENDCHAR\r\nENDFONT\r\n");
    const ProgramRun made = runProgram(
        "/bin/sh",
        {"-c",
         "set -e; $0 seq.psf seq.psf.gz; $0 seq.psf seq.bdf; $0 seq.psf seq.png; "
         "$0 seq.psf seq.f16; $0 tall.psf tall.bdf; $0 lat.psf lat.bdf; $0 lat.psf lat.png",
         programPath("glymconv").string()},
        {}, dir.path());
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    std::filesystem::create_directories(dir / "back");
    for (const char* name :
         {"seq.psf", "seq.psf.gz", "seq.bdf", "seq.png", "seq.f16", "tall.psf", "tall.bdf",
          "lat.psf", "lat.bdf", "lat.png", "placed.bdf", "own.bdf"}) {
        SCOPED_TRACE(name);
        const EditorRun run = runEditorScript(
            dir, std::string("F4 \"") + name + "\" Enter F6 \"back/" + name + "\" Enter\n");
        EXPECT_EQ(run.run.exitStatus, 3) << run.run.err;
        const std::string ending = name;
        if (ending.size() > 3 && ending.substr(ending.size() - 3) == ".gz") {
            EXPECT_EQ(readFile(unpacked(dir.path(), dir / "back" / name, "b.psf")),
                      readFile(unpacked(dir.path(), dir / name, "a.psf")));
        } else {
            EXPECT_EQ(readFile(dir / "back" / name), readFile(dir / name));
        }
    }
    // The font of code page 437 characters stands in that order in the
    // editor: its font file has B and A in their places and nothing else.
    runEditorScript(dir, "F4 \"placed.bdf\" Enter F6 \"placed.fnt\" Enter\n");
    const std::string placed = readFile(dir / "placed.fnt");
    ASSERT_EQ(placed.size(), 49u + 256 * 8);
    for (int c = 0; c < 256; ++c) {
        const bool lit = placed.substr(49 + c * 8, 8) != std::string(8, '\0');
        EXPECT_EQ(lit, c == 'A' || c == 'B') << c;
    }
}

// PgDn and PgUp show the other 256 glyphs; an edit there lands in its glyph.
// On a font of 256, PgDn asks to add a blank second half, as one undo step.
TEST(LosslessEditor, PgDnReachesTheSecondHalfAndAddsOne) {
    TempDir dir;
    writeFile(dir / "seq.psf", psf2Font(512, 16, true));
    const EditorRun edited = runEditorScript(
        dir, "F4 \"seq.psf\" Enter PgDn Right Enter Space Esc F6 \"e.psf\" Enter\n");
    EXPECT_EQ(screenText(edited.screen, 18, 15, 21), "glyphs 256-511 of 512");
    // Slot 0 of the panel shows glyph 256, at (108, 8).
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(edited.screen.at(108 + i, 8 + r),
                      ((256 * 7 + r * 13 + 1) & 0xFF) & (0x80 >> i) ? 15 : 7)
                << r << "," << i;
    std::string error;
    const Font original = readPsfFile(dir / "seq.psf", &error);
    Font saved = readPsfFile(dir / "e.psf", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(saved.glyphs.size(), 512u);
    EXPECT_EQ(saved.glyphs[257].rows[0] ^ original.glyphs[257].rows[0], 0x80);
    saved.glyphs[257] = original.glyphs[257];
    EXPECT_TRUE(saved == original);
    const EditorRun back = runEditorScript(dir, "F4 \"seq.psf\" Enter PgDn PgUp PgUp\n");
    EXPECT_EQ(screenText(back.screen, 18, 15, 21), "glyphs 0-255 of 512  ");

    const EditorRun asked = runEditorScript(dir, "PgDn\n");
    EXPECT_EQ(screenText(asked.screen, 20, 2, 26), "Add glyphs 256-511? (y/N) ");
    const EditorRun added = runEditorScript(
        dir, "PgDn n PgDn y F6 \"added.psf\" Enter Ctrl+Z F6 \"undone.psf\" Enter\n");
    EXPECT_EQ(readPsfFile(dir / "added.psf", &error).glyphs.size(), 512u);
    EXPECT_EQ(readPsfFile(dir / "undone.psf", &error).glyphs.size(), 256u);
    EXPECT_EQ(screenText(added.screen, 18, 15, 21), "                     ");
}

// Ctrl+U shows a glyph's characters and sets them: a character another
// glyph had moves, and the title (standard error) says from where; undo
// brings the table back. A font without a table gets one.
TEST(LosslessEditor, CtrlUSetsAGlyphsCharacters) {
    TempDir dir;
    writeFile(dir / "seq.psf", psf2Font(512, 16, true));
    const EditorRun run = runEditorScript(
        dir,
        "F4 \"seq.psf\" Enter Right Ctrl+U End \" U+4E05\" Enter F6 \"u.psf\" Enter Ctrl+Z "
        "F6 \"v.psf\" Enter Right Ctrl+U\n");
    EXPECT_NE(run.run.err.find("characters taken from glyph 5 (5h)"), std::string::npos)
        << run.run.err;
    std::string error;
    const Font set = readPsfFile(dir / "u.psf", &error);
    ASSERT_EQ(error, "");
    // (A PSF lists a glyph's single characters before its sequences.)
    EXPECT_EQ(set.glyphs[1].characters,
              (std::vector<std::u32string>{U"\u4E01", U"\u4E05", U"A\u0308"}));
    EXPECT_TRUE(set.glyphs[5].characters.empty());
    EXPECT_EQ(readFile(dir / "v.psf"), readFile(dir / "seq.psf"));
    // The prompt shows the glyph's characters, a sequence joined by "+".
    EXPECT_EQ(screenText(run.screen, 20, 2, 40), "Characters U+4E02 U+00C4                ");

    const EditorRun rom =
        runEditorScript(dir,
                        "Down Right Right Right Right Right Right Right Right Right Right "
                        "Right Right Right Right Right Right Right Right Right Right Right "
                        "Right Right Right Right Right Right Right Right Right Right Right "
                        "Ctrl+U Del Del Del Del Del Del \"U+0391\" Enter F6 \"g.psf\" Enter\n");
    const Font greek = readPsfFile(dir / "g.psf", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(greek.table, fontformats::Table::unicode);
    EXPECT_EQ(greek.glyphs[65].characters, std::vector<std::u32string>{U"\u0391"});
    EXPECT_EQ(greek.glyphs[66].characters, std::vector<std::u32string>{U"B"});

    // A PSF without a table stands for code page 437 by place: the prompt
    // shows it, and the table it gets keeps it for the other glyphs.
    writeFile(dir / "plain.psf", psf2Font(256, 16, false));
    const EditorRun plainPrompt = runEditorScript(dir, "F4 \"plain.psf\" Enter Right Ctrl+U\n");
    EXPECT_EQ(screenText(plainPrompt.screen, 20, 2, 17), "Characters U+263A");
    runEditorScript(dir,
                    "F4 \"plain.psf\" Enter Right Ctrl+U Del Del Del Del Del Del "
                    "\"U+0391\" Enter F6 \"p.psf\" Enter\n");
    const Font given = readPsfFile(dir / "p.psf", &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(given.glyphs[1].characters, std::vector<std::u32string>{U"\u0391"});
    EXPECT_EQ(given.glyphs[2].characters, std::vector<std::u32string>{U"\u263B"});
}

}  // namespace
