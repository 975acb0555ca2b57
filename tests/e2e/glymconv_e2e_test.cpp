// glymconv run as a user runs it, and what it writes read back by the tools
// that use those formats: kbd's psfxtable, bdftopcf, FreeType, libpng and
// the C compiler. The system's own console fonts are the inputs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"
#include "tests/fontfile/xbin_art.h"

namespace {

const std::string consoleFonts = "/usr/share/consolefonts/";
// The console's own code page 437 font, 8 x 16.
const std::string vgaFont = consoleFonts + "default8x16.psf.gz";

ProgramRun conv(const TempDir& dir, const std::vector<std::string>& args) {
    return runProgram(programPath("glymconv"), args, {}, dir.path());
}

ProgramRun shell(const TempDir& dir, const std::string& command) {
    return runProgram("/bin/sh", {"-c", command}, {{"GLYMCONV", programPath("glymconv").string()}},
                      dir.path());
}

// Row r of glyph c in a font file.
uint8_t fontRow(const std::string& file, int height, int c, int r) {
    return static_cast<uint8_t>(file[fontFileHeaderBytes + c * height + r]);
}

// The ROM-like 8x14 set as a font file: a known font to convert.
std::string romFontFile() {
    std::string bytes(fontFileIdText, fontFileIdBytes);
    bytes += static_cast<char>(fontFileEndOfText);
    bytes.append(reinterpret_cast<const char*>(host::romFont8x14), 256 * 14);
    return bytes;
}

TEST(GlymconvConsoleFonts, GlyphsLandAtTheirCodePage437Codes) {
    TempDir dir;
    // lat9w keeps Latin-9 order; its box line U+2500 belongs at C4h, its
    // e acute (E9h in Latin-9) at 82h.
    // Not in code page 437 order: refused without saying how, then placed on asking.
    ProgramRun refused = conv(dir, {consoleFonts + "lat9w-16.psf.gz", "lat.fnt"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("--cp437 places them by character"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "lat.fnt"));
    ProgramRun lat = conv(dir, {"--cp437", consoleFonts + "lat9w-16.psf.gz", "lat.fnt"});
    ASSERT_EQ(lat.exitStatus, 0) << lat.err;
    EXPECT_NE(lat.err.find("warning: 64 characters of code page 437 not in the font"),
              std::string::npos)
        << lat.err;
    const std::string file = readFile(dir / "lat.fnt");
    ASSERT_EQ(file.size(), static_cast<size_t>(fontFileBytes(16)));
    int fullRows = 0, emptyRows = 0;
    for (int r = 0; r < 16; ++r) {
        fullRows += fontRow(file, 16, 0xC4, r) == 0xFF;
        emptyRows += fontRow(file, 16, 0xC4, r) == 0;
    }
    EXPECT_EQ(fullRows + emptyRows, 16) << "a horizontal line at C4h";
    EXPECT_GE(fullRows, 1);
    // 'A' stays at 41h; 82h (e acute) has an accent above an e: lit rows.
    EXPECT_NE(fontRow(file, 16, 'A', 8), 0);
    int lit = 0;
    for (int r = 0; r < 16; ++r) lit += fontRow(file, 16, 0x82, r) != 0;
    EXPECT_GE(lit, 6);

    // A 512-glyph font.
    ProgramRun uni = conv(dir, {"--info", consoleFonts + "LatArCyrHeb-16.psf.gz"});
    EXPECT_EQ(uni.exitStatus, 0) << uni.err;
    EXPECT_NE(uni.out.find("glyphs: 512\n"), std::string::npos) << uni.out;
}

TEST(GlymconvInfo, TellsFormatSizeCountTableAndCoverage) {
    TempDir dir;
    ProgramRun run = conv(dir, {"--info", vgaFont});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, vgaFont +
                           ": PSF1\nglyph size: 8 x 16\nglyphs: 256\nUnicode table: yes\n"
                           "characters: 269\ncode page 437 characters: 255 of 256\n");
    EXPECT_EQ(run.err, "");
}

TEST(GlymconvPeers, KbdReadsThePsfAndItsTable) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    ASSERT_EQ(conv(dir, {"rom.fnt", "rom.psf"}).exitStatus, 0);
    ProgramRun table = shell(dir, "psfxtable -i rom.psf -ot table.txt");
    ASSERT_EQ(table.exitStatus, 0) << table.err;
    const std::string text = readFile(dir / "table.txt");
    for (const char* line :
         {"0x041\tU+0041", "0x0c4\tU+2500", "0x0e1\tU+00df U+03b2", "0x07f\tU+2302"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
    // kbd writes the glyphs back unchanged (and the table in its own form).
    ProgramRun copy = shell(dir, "psfxtable -i rom.psf -o copy.psf -nt");
    ASSERT_EQ(copy.exitStatus, 0) << copy.err;
    ASSERT_EQ(conv(dir, {"copy.psf", "copy.fnt"}).exitStatus, 0);
    EXPECT_EQ(readFile(dir / "copy.fnt"), romFontFile());
}

TEST(GlymconvPeers, BdftopcfAndFreeTypeReadTheBdf) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    ASSERT_EQ(conv(dir, {"rom.fnt", "rom.bdf"}).exitStatus, 0);
    ProgramRun pcf = shell(dir, "bdftopcf -o rom.pcf rom.bdf");
    EXPECT_EQ(pcf.exitStatus, 0) << pcf.err;
    EXPECT_GT(std::filesystem::file_size(dir / "rom.pcf"), 256u * 14 / 8);

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* name : {"rom.bdf", "rom.pcf"}) {
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, (dir / name).c_str(), 0, &face), 0) << name;
        EXPECT_GE(face->num_glyphs, 256) << name;
        ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0) << name;
        ASSERT_EQ(face->num_fixed_sizes, 1);
        EXPECT_EQ(face->available_sizes[0].height, 14);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 14), 0);
        // U+263A is the smiling face at 01h, U+2588 the full block at DBh.
        for (auto [character, code] :
             {std::pair{0x263Au, 0x01}, std::pair{0x2588u, 0xDB}, std::pair{0x41u, 0x41}}) {
            ASSERT_EQ(FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
            const FT_Bitmap& b = face->glyph->bitmap;
            const int top = 11 - face->glyph->bitmap_top;  // ascent 11
            for (int r = 0; r < 14; ++r) {
                uint8_t row = 0;
                if (r >= top && r < top + static_cast<int>(b.rows))
                    row = static_cast<uint8_t>(b.buffer[(r - top) * b.pitch] >>
                                               face->glyph->bitmap_left);
                EXPECT_EQ(row, host::romFont8x14[code * 14 + r])
                    << name << " U+" << std::hex << character << " row " << std::dec << r;
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// A BDF of another tool's making: CR LF line ends, comments, properties of
// its own, a cell narrower than 8, odd glyph names, 'A' listed again for
// Alpha, a sequence and a glyph of no character under ENCODING -1.
const std::string handBdf =
    "STARTFONT 2.1\r\nCOMMENT drawn by hand\r\n"
    "FONT -Other-Hand-Medium-R-Normal--10-100-75-75-C-60-ISO10646-1\r\nSIZE 10 75 75\r\n"
    "FONTBOUNDINGBOX 6 10 0 -2\r\nSTARTPROPERTIES 5\r\nFONT_ASCENT 8\r\nFONT_DESCENT 2\r\n"
    "CHARSET_REGISTRY \"ISO10646\"\r\nCHARSET_ENCODING \"1\"\r\nDEFAULT_CHAR 65\r\n"
    "ENDPROPERTIES\r\nCHARS 5\r\n"
    "STARTCHAR A-caps\r\nENCODING 65\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 4 1 0\r\n"
    "BITMAP\r\n40\r\na0\r\ne0\r\na0\r\nENDCHAR\r\n"
    "STARTCHAR Alpha\r\nENCODING 913\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 4 1 0\r\n"
    "BITMAP\r\n40\r\nA0\r\nE0\r\nA0\r\nENDCHAR\r\n"
    "STARTCHAR uni0041_030A\r\nENCODING -1\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 6 1 0\r\n"
    "BITMAP\r\n40\r\n00\r\n40\r\na0\r\ne0\r\na0\r\nENDCHAR\r\n"
    "STARTCHAR .notdef\r\nENCODING -1 7\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\n"
    "BBX 5 8 0 0\r\nBITMAP\r\nf8\r\n88\r\n88\r\n88\r\n88\r\n88\r\n88\r\nf8\r\nENDCHAR\r\n"
    "COMMENT a descender\r\n"
    "STARTCHAR g\r\nENCODING 103\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 2 3 0 -2\r\n"
    "BITMAP\r\nC0\r\n40\r\nC0\r\nENDCHAR\r\nENDFONT\r\n";

// BDF to BDF gives the same file, for that font and for one made here from
// a console font of 512 glyphs; an edited one (a glyph redrawn, one added,
// saved as the editor saves) is still a font to bdftopcf and FreeType, with
// the edit in it and the glyphs around it as they were.
TEST(GlymconvPeers, BdfToBdfIsTheSameFileAndAnEditedOneReadsInThePeers) {
    TempDir dir;
    writeFile(dir / "hand.bdf", handBdf);
    ASSERT_EQ(conv(dir, {consoleFonts + "LatArCyrHeb-16.psf.gz", "lat.bdf"}).exitStatus, 0);
    for (const std::string name : {"hand", "lat"}) {
        ProgramRun copy = conv(dir, {name + ".bdf", name + "-copy.bdf"});
        ASSERT_EQ(copy.exitStatus, 0) << copy.err;
        EXPECT_EQ(readFile(dir / (name + "-copy.bdf")), readFile(dir / (name + ".bdf"))) << name;
    }

    const std::vector<uint8_t> bytes(handBdf.begin(), handBdf.end());
    fontformats::Font font = fontformats::readBdf(bytes).font;
    ASSERT_EQ(font.glyphs.size(), 4u);
    font.glyphs[3].rows = {0, 0, 0, 0, 0, 0x7C, 0x84, 0x84, 0x7C, 0x04};  // g
    fontformats::Glyph line;
    line.rows = {0, 0, 0, 0, 0, 0xFF};
    line.characters = {U"\u2500"};
    font.glyphs.push_back(line);
    std::vector<uint8_t> edited;
    fontformats::writeBdf(font, "", edited);
    writeFile(dir / "edited.bdf", std::string(edited.begin(), edited.end()));
    ProgramRun pcf = shell(dir, "bdftopcf -o edited.pcf edited.bdf");
    ASSERT_EQ(pcf.exitStatus, 0) << pcf.err;

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, (dir / "edited.pcf").c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 10), 0);
    for (auto [character, glyph] : {std::pair{U'g', 3}, std::pair{U'\u2500', 4}, std::pair{U'A', 0},
                                    std::pair{U'\u0391', 0}}) {
        ASSERT_EQ(FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
        const FT_Bitmap& b = face->glyph->bitmap;
        const int top = 8 - face->glyph->bitmap_top;  // ascent 8
        for (int r = 0; r < 10; ++r) {
            uint8_t row = 0;
            if (r >= top && r < top + static_cast<int>(b.rows))
                row =
                    static_cast<uint8_t>(b.buffer[(r - top) * b.pitch] >> face->glyph->bitmap_left);
            EXPECT_EQ(row, font.glyphs[glyph].rows[r])
                << "U+" << std::hex << static_cast<unsigned>(character) << " row " << std::dec << r;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(GlymconvPeers, LibpngReadsTheSheet) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    ASSERT_EQ(conv(dir, {"rom.fnt", "sheet.png"}).exitStatus, 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "sheet.png").c_str()));
    ASSERT_EQ(image.width, 128u);
    ASSERT_EQ(image.height, 16u * 14);
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // 'A' (41h) is at column 1, row 4 of the sheet, white on black.
    for (int r = 0; r < 14; ++r)
        for (int x = 0; x < 8; ++x) {
            const bool lit = host::romFont8x14['A' * 14 + r] & (0x80 >> x);
            ASSERT_EQ(pixels[(4 * 14 + r) * 128 + 8 + x], lit ? 255 : 0) << r << "," << x;
        }
}

TEST(GlymconvPeers, TheCompilerTakesTheCSource) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    ASSERT_EQ(conv(dir, {"rom.fnt", "font.c"}).exitStatus, 0);
    writeFile(dir / "main.c",
              "#include <stdio.h>\n#include \"font.c\"\n"
              "int main(void) { printf(\"%u %u\\n\", (unsigned)sizeof data, data[65 * 14 + 5]); "
              "return 0; }\n");
    ProgramRun build = shell(dir, "cc -Wall -Werror -o main main.c && ./main");
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    EXPECT_EQ(build.out, "3584 " + std::to_string(host::romFont8x14[65 * 14 + 5]) + "\n");
    // The same text as the editor's F5 writes.
    const EditorRun f5 = runEditorScript(dir, "F5 \"f5.c\" Enter\n");
    EXPECT_EQ(readFile(dir / "font.c"), readFile(dir / "f5.c"));
}

TEST(GlymconvCommandLine, StandardStreamsRawHeightsAndOverrides) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    // Through a pipe both ways; the formats given, as names can't tell them.
    ProgramRun piped = shell(dir,
                             "$GLYMCONV rom.fnt - --to psf | $GLYMCONV --from psf - - --to raw "
                             "> rom.raw && $GLYMCONV --height 14 rom.raw back.fnt");
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_EQ(readFile(dir / "back.fnt"), romFontFile());
    // A raw file of 4096 bytes reads as 256 x 16, or as 512 glyphs of 8 rows,
    // which a font file takes only on asking.
    writeFile(dir / "rom.f08", std::string(reinterpret_cast<const char*>(host::romFont8x8), 2048) +
                                   std::string(2048, '\x55'));
    EXPECT_EQ(conv(dir, {"rom.f08", "eight.fnt"}).exitStatus, 1);
    ProgramRun eight = conv(dir, {"--first-256", "rom.f08", "eight.fnt"});
    ASSERT_EQ(eight.exitStatus, 0) << eight.err;
    EXPECT_EQ(readFile(dir / "eight.fnt").substr(fontFileHeaderBytes),
              std::string(reinterpret_cast<const char*>(host::romFont8x8), 2048));
    EXPECT_NE(eight.err.find("warning: 256 glyphs of rom.f08 left out"), std::string::npos)
        << eight.err;
    ASSERT_EQ(conv(dir, {"--from", "raw", "rom.f08", "--to=fnt", "sixteen.out"}).exitStatus, 0);
    EXPECT_EQ(readFile(dir / "sixteen.out").size(), static_cast<size_t>(fontFileBytes(16)));
    // --height wins over the size and the name: 4096 bytes as 512 x 7 and the rest left.
    ProgramRun seven = conv(dir, {"--height", "7", "rom.f08", "seven.raw"});
    ASSERT_EQ(seven.exitStatus, 0) << seven.err;
    EXPECT_EQ(readFile(dir / "seven.raw"), readFile(dir / "rom.f08").substr(0, 512 * 7));
    EXPECT_NE(seven.err.find("warning: only the first 3584 of 4096 bytes are used"),
              std::string::npos)
        << seven.err;
    // .psf.gz output is gzipped; PSF1 when asked.
    ASSERT_EQ(conv(dir, {"--psf1", "rom.fnt", "rom.PSF.GZ"}).exitStatus, 0);
    ProgramRun magic = shell(dir, "gzip -dc rom.PSF.GZ | head -c 4 | od -An -tx1");
    EXPECT_EQ(magic.out, " 36 04 02 0e\n");
}

TEST(GlymconvCommandLine, UsageErrorsExitTwoAndFileErrorsOneNamingTheFile) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    writeFile(dir / "bad.psf", "\x72\xB5\x4A\x86 short");
    // A PSF2 of 256 glyphs 12 pixels wide and 16 rows high: refused, not converted.
    std::string wide = "\x72\xB5\x4A\x86";
    for (uint32_t field : {0u, 32u, 0u, 256u, 32u, 16u, 12u})
        for (int shift = 0; shift < 32; shift += 8) wide += static_cast<char>(field >> shift);
    wide.append(256 * 32, '\x55');
    writeFile(dir / "wide.psf", wide);
    // A header that says 4294967295 pixels wide, told as it is.
    std::string huge = wide;
    for (int i = 28; i < 32; ++i) huge[i] = '\xFF';
    writeFile(dir / "huge.psf", huge);
    ASSERT_EQ(mkfifo((dir / "fifo.psf").c_str(), 0600), 0);
    // A BDF in codes of its own, none of them in 0 to 255.
    writeFile(dir / "far.bdf",
              "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nCHARS 1\nSTARTCHAR x\nENCODING 9000\n"
              "BBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // the start of standard error
    };
    const Case cases[] = {
        {{}, 2, "glymconv: give INPUT and OUTPUT\n"},
        {{"rom.fnt"}, 2, "glymconv: give INPUT and OUTPUT\n"},
        {{"--bogus", "rom.fnt", "a.psf"}, 2, "glymconv: unknown option --bogus\n"},
        {{"-x", "rom.fnt", "a.psf"}, 2, "glymconv: unknown option -x\n"},
        {{"--to", "tga", "rom.fnt", "a.psf"}, 2, "glymconv: unknown format tga\n"},
        {{"--height", "33", "rom.fnt", "a.psf"}, 2, "glymconv: --height takes 1 to 32, not 33\n"},
        {{"-", "a.psf"}, 2, "glymconv: reading standard input needs --from\n"},
        {{"rom.fnt", "a.txt"}, 2, "glymconv: cannot tell the format of a.txt from its name"},
        {{"a.c", "b.fnt"}, 2, "glymconv: C source cannot be read, only written\n"},
        {{"--psf1", "rom.fnt", "a.bdf"}, 2, "glymconv: --psf1 is for PSF output\n"},
        {{"missing.psf", "a.fnt"}, 1, "glymconv: missing.psf: No such file or directory\n"},
        {{"bad.psf", "a.fnt"}, 1, "glymconv: bad.psf: PSF header ends early\n"},
        {{"wide.psf", "a.fnt"}, 1, "glymconv: wide.psf: glyphs are 12 pixels wide"},
        {{"fifo.psf", "a.fnt"}, 1, "glymconv: fifo.psf: not a regular file\n"},
        {{"--info", "fifo.psf"}, 1, "glymconv: fifo.psf: not a regular file\n"},
        {{"--cp437", "far.bdf", "a.fnt"},
         1,
         "glymconv: far.bdf: none of its glyphs has a code page 437 code\n"},
        {{".", "a.fnt", "--from", "psf"}, 1, "glymconv: .: is a folder\n"},
        {{"rom.fnt", "no/such/dir/a.psf"}, 1, "glymconv: no/such/dir/a.psf: cannot create"},
        {{"--info", consoleFonts + "LatArCyrHeb-19.psf.gz"}, 0, ""},
    };
    for (const Case& c : cases) {
        ProgramRun run = conv(dir, c.args);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(run.exitStatus, c.status) << line << run.err;
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << line << "\n" << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "a.fnt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.psf"));
    const ProgramRun hugeInfo = conv(dir, {"--info", "huge.psf"});
    EXPECT_NE(hugeInfo.out.find("glyph size: 4294967295 x 16\n"), std::string::npos)
        << hugeInfo.out;
    EXPECT_NE(hugeInfo.out.find("glyphs are 4294967295 pixels wide"), std::string::npos)
        << hugeInfo.out;

    ProgramRun help = conv(dir, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* word :
         {".fnt", ".psf.gz", ".bdf", ".png", ".c, .h", ".fNN", "--from", "--to", "--height",
          "--psf1", "--info", "--into", ".xb", "--help", "--version"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    ProgramRun version = conv(dir, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out.rfind("glymconv (Glymora) 3.0\n", 0), 0u) << version.out;
}

// Names reach the terminal with their control bytes as \xHH, in errors,
// warnings and --info alike.
TEST(GlymconvCommandLine, NamesReachTheTerminalWithoutControlBytes) {
    TempDir dir;
    const std::string bad = "\x1B[2J\x1B]0;pwned\x07\x9B";
    const std::string shown = "\\x1B[2J\\x1B]0;pwned\\x07\\x9B";
    writeFile(dir / (bad + ".fnt"), romFontFile());
    ProgramRun missing = conv(dir, {"no" + bad + ".fnt", "out.psf"});
    EXPECT_EQ(missing.err, "glymconv: no" + shown + ".fnt: No such file or directory\n");
    ProgramRun info = conv(dir, {"--info", bad + ".fnt"});
    EXPECT_EQ(info.out.rfind(shown + ".fnt: ", 0), 0u) << info.out;
    // A raw output says on standard error that it keeps no table.
    ProgramRun raw = conv(dir, {vgaFont, bad + ".f16"});
    EXPECT_EQ(raw.exitStatus, 0) << raw.err;
    EXPECT_EQ(raw.err.find('\x1B'), std::string::npos) << raw.err;
    EXPECT_NE(raw.err.find("glymconv: " + shown + ".f16: warning: "), std::string::npos) << raw.err;
    ProgramRun usage = conv(dir, {"-" + bad});
    EXPECT_EQ(usage.err.find('\x1B'), std::string::npos) << usage.err;
}

// A .com output is a DOS program holding the font as a font file holds it:
// any other --to is a usage error and writes nothing, and a font of one glyph
// becomes the same program as its font file does.
TEST(GlymconvCommandLine, AFontProgramHoldsAFontFileOrIsRefused) {
    TempDir dir;
    std::string onePsf = "\x72\xB5\x4A\x86";
    for (uint32_t v : {0u, 32u, 0u, 1u, 16u, 16u, 8u})
        for (int i = 0; i < 4; ++i) onePsf += static_cast<char>(v >> (8 * i));
    onePsf += std::string(16, '\xFF');
    writeFile(dir / "one.psf", onePsf);
    for (const char* to : {"bdf", "png", "raw", "psf", "c"}) {
        SCOPED_TRACE(to);
        ProgramRun run = conv(dir, {"--to", to, "one.psf", "P8.COM"});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err.rfind("glymconv: P8.COM is a DOS program, which holds the font as a font "
                                "file does; --to can only be fnt\n",
                                0),
                  0u)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "P8.COM"));
    }
    ASSERT_EQ(conv(dir, {"--to", "fnt", "one.psf", "P8.COM"}).exitStatus, 0);
    ASSERT_EQ(conv(dir, {"one.psf", "one.fnt"}).exitStatus, 0);
    ASSERT_EQ(conv(dir, {"one.fnt", "FROMFNT.COM"}).exitStatus, 0);
    EXPECT_EQ(readFile(dir / "P8.COM"), readFile(dir / "FROMFNT.COM"));
    EXPECT_EQ(readFile(dir / "one.fnt").size(), static_cast<size_t>(fontFileBytes(16)));
}

TEST(GlymconvCommandLine, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    writeFile(dir / "out.png", "old picture");
    // Files may not grow past 1 KB; the sheet is larger.
    ProgramRun run = shell(dir, "trap '' XFSZ; ulimit -f 1; exec $GLYMCONV rom.fnt out.png");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind("glymconv: out.png: ", 0), 0u) << run.err;
    EXPECT_EQ(readFile(dir / "out.png"), "old picture");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "no temporary file is left";
}

// Another user's link as a folder of the output's path, in a folder that
// anyone may write, leads nowhere: the file it would reach is left alone.
TEST(GlymconvCommandLine, AnotherUsersFolderLinkIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "not root: cannot give the link to another user";
    TempDir dir;
    writeFile(dir / "rom.fnt", romFontFile());
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "shared");
    writeFile(dir / "home/work.fnt", "mine");
    ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
    ASSERT_EQ(symlink((dir / "home").c_str(), (dir / "shared/fonts").c_str()), 0);
    ASSERT_EQ(lchown((dir / "shared/fonts").c_str(), 65534, 65534), 0);
    ProgramRun run = conv(dir, {"rom.fnt", "shared/fonts/work.fnt"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              "glymconv: shared/fonts/work.fnt: shared/fonts is a link of another user in a folder "
              "others may write; not followed\n");
    EXPECT_EQ(readFile(dir / "home/work.fnt"), "mine");
}

// An XBIN's font read as any font is, and put into the art by --into: the
// copy differs from the art in the font's rows alone (palette, packed image
// and SAUCE record as they were). A font of another height or glyph count,
// art without a font, or an XBIN asked for without art is refused, and
// nothing is written.
TEST(GlymconvXbin, IntoReplacesTheFontAndLeavesEveryOtherByte) {
    using namespace xbintest;
    TempDir dir;
    const auto save = [&](const char* name, const std::vector<uint8_t>& bytes) {
        writeFile(dir / name, std::string(bytes.begin(), bytes.end()));
    };
    const std::string sauce = "\x1ASAUCE00 a title and the rest of the record";
    save("art16.xb", art(2, 1, 16, palette | font, rows(256, 16),
                         "A\x07"
                         "B\x1F",
                         sauce));
    save("art8.xb", art(3, 1, 8, font | packed | chars512, rows(512, 8),
                        "\xC2"
                        "C\x4E",
                        sauce));
    save("plain.xb", art(2, 1, 16, palette, {},
                         "A\x07"
                         "B\x1F"));
    save("new16.f16", rows(256, 16, 99));
    save("new8.f08", rows(512, 8, 42));
    save("few8.f08", rows(256, 8, 42));

    // Read as fonts: their rows as raw rows.
    ASSERT_EQ(conv(dir, {"art8.xb", "got.f08"}).exitStatus, 0);
    const std::vector<uint8_t> artRows = rows(512, 8);
    EXPECT_EQ(readFile(dir / "got.f08"), std::string(artRows.begin(), artRows.end()));
    const ProgramRun info = conv(dir, {"--info", "art16.xb"});
    EXPECT_EQ(info.out,
              "art16.xb: XBIN\nglyph size: 8 x 16\nglyphs: 256\nUnicode table: no\n"
              "code page 437 characters: 256 of 256\n");

    struct Into {
        const char *art, *font;
        size_t fontAt;
        int glyphs, height;
    };
    for (const Into& c : {Into{"art16.xb", "new16.f16", 11 + 48, 256, 16},
                          Into{"art8.xb", "new8.f08", 11, 512, 8}}) {
        const ProgramRun run = conv(dir, {"--into", c.art, c.font, "out.xb"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::string want = readFile(dir / c.art);
        const std::string newRows = readFile(dir / c.font);
        want.replace(c.fontAt, newRows.size(), newRows);
        EXPECT_EQ(readFile(dir / "out.xb"), want) << c.art;
        // And the font is there to be read again.
        ASSERT_EQ(conv(dir, {"out.xb", "back.raw"}).exitStatus, 0);
        EXPECT_EQ(readFile(dir / "back.raw"), newRows) << c.art;
    }
    std::filesystem::remove(dir / "out.xb");

    const std::string cyr512 = consoleFonts + "LatArCyrHeb-16.psf.gz";
    struct Refused {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const Refused refused[] = {
        {{"--into", "art8.xb", "new16.f16", "out.xb"},
         1,
         "glymconv: new16.f16: has glyphs of 16 rows; art8.xb's font has 8: the height must "
         "match the art's\n"},
        {{"--into", "art8.xb", "few8.f08", "out.xb"},
         1,
         "glymconv: few8.f08: has 256 glyphs; art8.xb holds a font of 512 (its 512-character "
         "flag is set): give a font of 512 glyphs\n"},
        {{"--into", "art16.xb", cyr512, "out.xb"},
         1,
         "glymconv: " + cyr512 +
             ": has 512 glyphs; art16.xb holds a font of 256 (its 512-character flag is not set): "
             "give a font of 256 glyphs\n"},
        {{"--into", "plain.xb", "new16.f16", "out.xb"},
         1,
         "glymconv: plain.xb: has no font of its own (its font flag is not set) for FONT to "
         "replace\n"},
        {{"plain.xb", "out.psf"},
         1,
         "glymconv: plain.xb: this XBIN has no font of its own (its font flag is not set)"},
        {{"--into", "art16.xb", "new16.f16", "out.psf"},
         2,
         "glymconv: --into writes an XBIN: name OUTPUT .xb\n"},
        {{"--into", "art16.xb", "--psf1", "new16.f16", "out.xb"}, 2, "glymconv: --into takes only"},
        {{"new16.f16", "out.xb"},
         2,
         "glymconv: an XBIN is art with its font in it; a font goes into one with glymconv "
         "--into ART.xb FONT OUT.xb\n"},
    };
    for (const Refused& c : refused) {
        const ProgramRun run = conv(dir, c.args);
        EXPECT_EQ(run.exitStatus, c.status) << c.args[1] << run.err;
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.xb"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.psf"));
    }
}

}  // namespace
