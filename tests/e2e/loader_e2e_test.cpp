// glymload run as a user runs it, headless: its output, its exit status and
// the text screen it leaves, drawn in the font it installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"
#include "tests/fontfile/xbin_art.h"

namespace {

const std::string successLine =
    "Your new font is now in effect until a screen MODE command is issued";
const std::string usageLine = "Error: Usage is GLYMLOAD <file>";

// Row r of glyph c in the test fonts: row 0 is the code itself, so every
// glyph differs from every other one and from the ROM font's.
uint8_t glyphRow(int c, int r) {
    return static_cast<uint8_t>(r == 0 ? c : c * (2 * r + 1) + r * r * 7);
}

std::string fontFile(int height, int extraBytes = 0, bool garbageHeader = false) {
    std::string bytes;
    if (garbageHeader) {
        for (int i = 0; i < fontFileHeaderBytes; ++i) bytes += static_cast<char>(0xA5 ^ (i * 13));
    } else {
        bytes.append(fontFileIdText, fontFileIdBytes);
        bytes += static_cast<char>(fontFileEndOfText);
    }
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < height; ++r) bytes += static_cast<char>(glyphRow(c, r));
    bytes.append(static_cast<size_t>(extraBytes), static_cast<char>(0xFF));
    return bytes;
}

struct Output {
    std::string banner;  // the first line, without its line end
    std::string rest;    // everything after it
};

Output splitBanner(const std::string& out) {
    size_t end = out.find('\n');
    if (end == std::string::npos) return {out, ""};
    return {out.substr(0, end), out.substr(end + 1)};
}

ProgramRun runLoader(const TempDir& dir, const std::vector<std::string>& args) {
    return runProgram(programPath("glymload"), args,
                      {{"GLYM_VIDEO", "headless"}, {"GLYM_SCREEN", (dir / "screen.png").string()}},
                      dir.path());
}

// Compares text cell (row, column) of the screen with glyph `character` of
// the test font drawn grey on black; gives a description of the first
// difference, empty when there is none.
std::string cellDifference(const host::IndexedImage& screen, int height, int row, int column,
                           uint8_t character) {
    // 80 cells a line: 9 dots wide on a VGA (the ninth the background for
    // these characters), 8 on an EGA.
    const int dots = screen.width / 80;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < dots; ++x) {
            bool lit = x < 8 && ((glyphRow(character, y) >> (7 - x)) & 1);
            uint8_t pixel = screen.at(column * dots + x, row * height + y);
            if (pixel != (lit ? 7 : 0))
                return "cell " + std::to_string(row) + "," + std::to_string(column) + " ('" +
                       std::string(1, static_cast<char>(character)) + "') pixel " +
                       std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(pixel);
        }
    return "";
}

struct FontCase {
    int height;
    int extraBytes;
    bool garbageHeader;
};

void PrintTo(const FontCase& fc, std::ostream* os) {
    *os << "height " << fc.height << ", " << fc.extraBytes << " bytes appended"
        << (fc.garbageHeader ? ", garbage header" : "");
}

class LoaderInstallsFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(LoaderInstallsFont, TextScreenShowsBothLinesInTheFileGlyphs) {
    const FontCase fc = GetParam();
    TempDir dir;
    const std::string bytes = fontFile(fc.height, fc.extraBytes, fc.garbageHeader);
    writeFile(dir / "test.fnt", bytes);

    ProgramRun run = runLoader(dir, {"test.fnt"});
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    Output out = splitBanner(run.out);
    EXPECT_EQ(out.banner.rfind("GLYMLOAD ", 0), 0u) << out.banner;
    EXPECT_LE(out.banner.size(), 80u);
    EXPECT_EQ(out.rest, successLine + "\n");

    host::IndexedImage screen = readScreen(dir / "screen.png");
    const int rows = 400 / fc.height;
    ASSERT_EQ(screen.width, 720);
    ASSERT_EQ(screen.height, 400);
    ASSERT_GE(400, rows * fc.height);
    // The mode set cleared the screen, so the two lines stand at its top and
    // blanks (drawn in the file's glyph 32) everywhere else. The cell after
    // the text holds the cursor and is left out.
    const std::string lines[2] = {out.banner, successLine};
    int differing = 0;
    std::string first;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 80; ++column) {
            if (row == 2 && column == 0) continue;
            char character = ' ';
            if (row < 2 && column < static_cast<int>(lines[row].size()))
                character = lines[row][column];
            std::string difference =
                cellDifference(screen, fc.height, row, column, static_cast<uint8_t>(character));
            if (!difference.empty() && differing++ == 0) first = difference;
        }
    EXPECT_EQ(differing, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoaderInstallsFont,
                         ::testing::Values(FontCase{8, 0, false}, FontCase{14, 0, false},
                                           FontCase{16, 0, false}, FontCase{8, 1, false},
                                           FontCase{14, 255, false}, FontCase{16, 128, true},
                                           FontCase{14, 0, true}, FontCase{1, 0, false},
                                           FontCase{32, 255, false}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             const FontCase& fc = info.param;
                             return "Height" + std::to_string(fc.height) + "Plus" +
                                    std::to_string(fc.extraBytes) +
                                    (fc.garbageHeader ? "GarbageHeader" : "");
                         });

TEST(LoaderErrors, WrongNumberOfArgumentsGivesUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"a.fnt", "b.fnt"}}) {
        TempDir dir;
        writeFile(dir / "a.fnt", fontFile(8));
        writeFile(dir / "b.fnt", fontFile(8));
        ProgramRun run = runLoader(dir, args);
        EXPECT_EQ(run.exitStatus, 1) << args.size() << " arguments";
        Output out = splitBanner(run.out);
        EXPECT_EQ(out.banner.rfind("GLYMLOAD ", 0), 0u) << out.banner;
        EXPECT_EQ(out.rest, usageLine + "\n");
        // The power-on text screen: 25 rows of 16 scan lines.
        host::IndexedImage screen = readScreen(dir / "screen.png");
        EXPECT_EQ(screen.height, 400);
    }
}

// The message is DOS's, on a line of its own: on Linux the line is ended, so
// that the shell's prompt does not follow it.
TEST(LoaderErrors, UnreadableFileIsNamedAsTypedOnALineOfItsOwn) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // A pipe with no writer and a device are refused at once, not waited on.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    for (const std::string name :
         {"missing.fnt", "no such/dir/font file.fnt", "folder", "pipe", "/dev/zero"}) {
        ProgramRun run = runLoader(dir, {name});
        EXPECT_EQ(run.exitStatus, 1) << name;
        Output out = splitBanner(run.out);
        EXPECT_EQ(out.banner.rfind("GLYMLOAD ", 0), 0u) << out.banner;
        EXPECT_EQ(out.rest, "Error: Unable to read " + name + "\n");
        // On Linux standard error says why.
        EXPECT_EQ(run.err.rfind("glymload: cannot read " + name + ": ", 0), 0u) << run.err;
        EXPECT_GT(run.err.size(), ("glymload: cannot read " + name + ": \n").size()) << run.err;
    }
}

// A name's control bytes (an ESC sequence that would clear the terminal, a
// bell, C1 controls in UTF-8 and stray bytes) reach the terminal as \xHH;
// its characters, UTF-8 ones too, stay as they are.
TEST(LoaderErrors, ANamesControlBytesReachTheTerminalWritten) {
    TempDir dir;
    const struct {
        std::string name, shown;
    } cases[] = {
        {"\x1B[2J\x1B]0;pwned\x07.fnt", "\\x1B[2J\\x1B]0;pwned\\x07.fnt"},
        {"caf\xC3\xA9\xC2\x9B\x9B\x7F\n.fnt", "caf\xC3\xA9\\xC2\\x9B\\x9B\\x7F\n.fnt"},
    };
    for (const auto& c : cases) {
        ProgramRun run = runLoader(dir, {c.name});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(splitBanner(run.out).rest, "Error: Unable to read " + c.shown + "\n");
    }
}

TEST(LoaderErrors, SizesWithoutAUsableHeightAreRefusedBeforeTheModeSet) {
    // Heights 0 (below 305 bytes) and above 32; 65,585 bytes and more would
    // wrap a 16-bit table size.
    for (size_t size : {0u, 48u, 49u, 304u, 8497u, 65585u, 70000u}) {
        TempDir dir;
        std::string bytes = fontFile(32, 255);
        bytes.resize(size, '\x55');
        writeFile(dir / "odd.fnt", bytes);
        ProgramRun run = runLoader(dir, {"odd.fnt"});
        EXPECT_EQ(run.exitStatus, 1) << size << " bytes";
        Output out = splitBanner(run.out);
        EXPECT_EQ(out.banner.rfind("GLYMLOAD ", 0), 0u) << out.banner;
        EXPECT_EQ(out.rest.rfind("Error: odd.fnt is not a font file", 0), 0u) << out.rest;
        EXPECT_EQ(out.rest.back(), '\n');
        EXPECT_EQ(run.out.find(successLine), std::string::npos);
        host::IndexedImage screen = readScreen(dir / "screen.png");
        EXPECT_EQ(screen.height, 400) << size << " bytes";
    }
}

// The loader installs `name`, a font whose code c shows glyph 255 - c of the
// test font: the banner's cells show exactly those glyphs.
void expectBannerInReversedFont(const TempDir& dir, const std::string& name) {
    ProgramRun run = runLoader(dir, {name});
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(splitBanner(run.out).rest, successLine + "\n");
    host::IndexedImage screen = readScreen(dir / "screen.png");
    ASSERT_EQ(screen.height, 400);
    const std::string banner = splitBanner(run.out).banner;
    for (int column = 0; column < static_cast<int>(banner.size()); ++column)
        ASSERT_EQ(cellDifference(screen, 16, 0, column,
                                 static_cast<uint8_t>(255 - static_cast<uint8_t>(banner[column]))),
                  "");
}

// Console fonts, X fonts and sheets are read as what they are. A gzipped
// PSF2 of the glyphs in reverse order, with the table that says so: in the
// window, whose text bytes are code page 437, slot n shows the file's glyph n
// (on a Linux console the font's own table maps the characters). A font that
// cannot be loaded is refused before the mode set.
TEST(LoaderOtherFormats, GzippedConsoleFontShowsItsGlyphsInTheFilesOrder) {
    fontformats::Font font;
    font.height = 16;
    font.glyphs.resize(256);
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 16; ++r) font.glyphs[c].rows[r] = glyphRow(c, r);
    std::vector<uint8_t> psf;
    fontformats::writePsf(font, false, psf);
    // Reverse the glyphs and the table's entries, as a font of another order.
    const size_t glyphsEnd = 32 + 256 * 16;
    std::vector<std::vector<uint8_t>> entries(1);
    for (size_t i = glyphsEnd; i < psf.size(); ++i) {
        entries.back().push_back(psf[i]);
        if (psf[i] == 0xFF && entries.size() < 256) entries.emplace_back();
    }
    std::vector<uint8_t> reversed(psf.begin(), psf.begin() + 32);
    for (int g = 255; g >= 0; --g)
        reversed.insert(reversed.end(), psf.begin() + 32 + g * 16, psf.begin() + 32 + g * 16 + 16);
    for (int g = 255; g >= 0; --g)
        reversed.insert(reversed.end(), entries[g].begin(), entries[g].end());
    std::vector<uint8_t> packed;
    ASSERT_EQ(fontformats::gzip(reversed, packed), "");
    TempDir dir;
    writeFile(dir / "cp437.psf.gz", std::string(packed.begin(), packed.end()));

    expectBannerInReversedFont(dir, "cp437.psf.gz");
}

// The font of XBIN art is installed as any other: here its glyphs are the
// test font's in reverse order, so that code c shows glyph 255 - c.
TEST(LoaderOtherFormats, XbinArtsFontIsInstalled) {
    std::vector<uint8_t> rows;
    for (int c = 255; c >= 0; --c)
        for (int r = 0; r < 16; ++r) rows.push_back(glyphRow(c, r));
    const std::vector<uint8_t> art =
        xbintest::art(2, 1, 16, xbintest::palette | xbintest::font, rows,
                      "A\x07"
                      "B\x07",
                      "\x1ASAUCE00");
    TempDir dir;
    writeFile(dir / "art.xb", std::string(art.begin(), art.end()));
    expectBannerInReversedFont(dir, "art.xb");
}

TEST(LoaderOtherFormats, UnusableFontsAreRefusedBeforeTheModeSet) {
    std::vector<uint8_t> psf;
    fontformats::Font font;
    font.height = 16;
    font.glyphs.resize(256);
    fontformats::writePsf(font, false, psf);
    std::vector<uint8_t> wide = psf;
    wide[28] = 12;  // 12 pixels wide
    std::vector<uint8_t> tall = psf;
    tall[20] = tall[24] = 40;  // 40 rows a glyph
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string says;
        std::string why;  // on standard error, after "glymload: cannot read NAME: "
    };
    for (const Case& c : {Case{"wide.psf", wide, "Error: Unable to read wide.psf\n",
                               "glyphs are 12 pixels wide; only 8 can be used"},
                          Case{"tall.psf", tall,
                               "Error: tall.psf is not a font file (glyph height 40; 1 to 32 "
                               "rows can be loaded)\n",
                               ""},
                          Case{"cut.psf", std::vector<uint8_t>(psf.begin(), psf.begin() + 500),
                               "Error: Unable to read cut.psf\n", "PSF glyphs end early"},
                          Case{"plain.xb",
                               xbintest::art(2, 1, 16, xbintest::palette, {},
                                             "A\x07"
                                             "B\x07"),
                               "Error: Unable to read plain.xb\n",
                               "this XBIN has no font of its own (its font flag is not set): its "
                               "art is shown in the display's font"}}) {
        TempDir dir;
        writeFile(dir / c.name, std::string(c.bytes.begin(), c.bytes.end()));
        ProgramRun run = runLoader(dir, {c.name});
        EXPECT_EQ(run.exitStatus, 1) << c.name;
        EXPECT_EQ(splitBanner(run.out).rest, c.says);
        EXPECT_EQ(run.err, c.why.empty() ? ""
                                         : "glymload: cannot read " + std::string(c.name) + ": " +
                                               c.why + "\n");
        EXPECT_EQ(readScreen(dir / "screen.png").height, 400) << c.name;
    }
}

}  // namespace
