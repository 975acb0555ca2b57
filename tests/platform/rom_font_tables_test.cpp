/*
 * Checks the three ROM font tables linked into the program, and the generator program that writes
 * such tables. The table tests go through one list of font sets and cut glyphs out by code and
 * height, looking for blank glyphs, known shapes, and line-drawing strokes that agree between
 * sizes. The generator tests start the built romfontgen through a shell, each in its own temporary
 * directory, and judge it by its exit status, its messages and the file it writes. They need the
 * font files installed under /usr/share.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/adapter/rom_fonts.h"

namespace {

// Describes one table: 256 glyphs in code order, each taking height bytes, with one byte for each
// row of eight pixels.
struct FontSet {
    const char* name;
    const uint8_t* table;
    int height;
    // The first and last row of the middle band of the line-drawing glyphs:
    // the rows that hold their horizontal strokes.
    int middleFirst;
    int middleLast;
};

// The middle band is three rows high in each size, which lets the line-drawing test compare the
// bands row by row. The 8x14 set must stay second, because that test takes kSets[1] as its
// reference.
const FontSet kSets[] = {
    {"8x8", host::romFont8x8, 8, 2, 4},
    {"8x14", host::romFont8x14, 14, 5, 7},
    {"8x16", host::romFont8x16, 16, 5, 7},
};

// Copies the rows of one glyph out of the table. The code must be 0 to 255. In the 8x14 set, code
// 41h starts at byte 65 * 14 = 910.
std::vector<uint8_t> glyph(const FontSet& set, int code) {
    const uint8_t* start = set.table + code * set.height;
    return std::vector<uint8_t>(start, start + set.height);
}

bool isBlankCode(int code) {
    return code == 0x00 || code == 0x20 || code == 0xFF;
}

TEST(RomFonts, EveryGlyphButTheBlankOnesHasLitPixels) {
    for (const FontSet& set : kSets) {
        for (int code = 0; code < 256; ++code) {
            std::vector<uint8_t> rows = glyph(set, code);
            bool lit = false;
            for (uint8_t row : rows) lit = lit || row != 0;
            // This works in both directions: a blank code with a lit pixel fails just as an empty
            // glyph does under another code.
            EXPECT_EQ(lit, !isBlankCode(code)) << set.name << " code " << std::hex << code;
        }
    }
}

TEST(RomFonts, WellKnownGlyphsHaveTheAdapterRows) {
    struct Case {
        int height;
        int code;
        std::vector<uint8_t> rows;
    };
    // The parentheses matter: (8, 0xFF) makes eight rows of 0xFF, while braces would make two
    // rows, 8 and 0xFF.
    const std::vector<uint8_t> block8(8, 0xFF), block14(14, 0xFF), block16(16, 0xFF);
    // clang-format off
    const Case cases[] = {
        {8, 0x41, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
        {8, 0xDB, block8},
        {8, 0x18, {0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x00}},
        {8, 0x19, {0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00}},
        {8, 0x1A, {0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00}},
        {8, 0x1B, {0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00}},
        {8, 0x11, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},
        {8, 0xD9, {0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00}},

        {14, 0x41, {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
        {14, 0xDB, block14},
        {14, 0x18, {0x00, 0x00, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00}},
        {14, 0x19, {0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00, 0x00, 0x00}},
        {14, 0x1A, {0x00, 0x00, 0x00, 0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {14, 0x1B, {0x00, 0x00, 0x00, 0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {14, 0x11, {0x00, 0x00, 0x02, 0x06, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00}},
        {14, 0xD9, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {14, 0xC4, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {14, 0xB3, std::vector<uint8_t>(14, 0x18)},

        {16, 0x41, {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
        {16, 0xDB, block16},
        {16, 0x18, {0x00, 0x00, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00}},
        {16, 0x19, {0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00, 0x00, 0x00, 0x00}},
        {16, 0x1A, {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {16, 0x1B, {0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {16, 0x11, {0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00}},
        {16, 0xD9, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const FontSet& set : kSets) {
            // The heights in kSets differ, so each case is compared with exactly one set. A case
            // with a height that no set has would pass without checking anything.
            if (set.height != c.height) continue;
            EXPECT_EQ(glyph(set, c.code), c.rows) << set.name << " code " << std::hex << c.code;
        }
    }
}

// The line-drawing glyphs B3h to DAh must join across cells: each is a top
// band of equal rows reaching the cell's top edge, a middle band with the
// horizontal strokes, and a bottom band of equal rows reaching the bottom
// edge; and every size draws the same strokes in the same columns.
TEST(RomFonts, LineDrawingGlyphsJoinAcrossCellsInEverySize) {
    const FontSet& reference = kSets[1];  // 8x14
    for (int code = 0xB3; code <= 0xDA; ++code) {
        std::vector<uint8_t> ref = glyph(reference, code);
        for (const FontSet& set : kSets) {
            std::vector<uint8_t> rows = glyph(set, code);
            SCOPED_TRACE(std::string(set.name) + " code " + std::to_string(code));
            // Rows above the middle band must repeat row 0. A vertical stroke that reaches the
            // cell's top edge then runs unbroken down to the band, whatever the height of the
            // cell.
            for (int r = 0; r < set.middleFirst; ++r) EXPECT_EQ(rows[r], rows[0]) << "row " << r;
            for (int r = set.middleLast + 1; r < set.height; ++r)
                EXPECT_EQ(rows[r], rows[set.height - 1]) << "row " << r;
            // The top and bottom bands are uniform, so comparing one row of each with the
            // reference covers the whole band, although its height differs between sizes.
            EXPECT_EQ(rows[0], ref[0]);
            EXPECT_EQ(rows[set.height - 1], ref[reference.height - 1]);
            // Rows are matched by their place in the band, not in the cell. For D9h, rows 2 to 4
            // of the 8x8 glyph and rows 5 to 7 of the 8x14 glyph are both 18h, 18h, F8h.
            for (int i = 0; i <= set.middleLast - set.middleFirst; ++i)
                EXPECT_EQ(rows[set.middleFirst + i], ref[reference.middleFirst + i])
                    << "band " << i;
        }
    }
}

// The generator, run as the build runs it, must refuse bad sources loudly
// and leave no output behind.
class RomFontGenerator : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "romfontgen.XXXXXX");
        // mkdtemp replaces the X characters in place, so it needs a writable copy that ends in a
        // null byte.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        dir_ = buffer.data();
        // Only the name is set here. The file must not exist until the generator writes it,
        // because the refusal test checks that it is absent.
        out_ = dir_ / "rom_fonts.cpp";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Runs the generator with the build's sources, one flag replaced.
    int run(const std::string& flag, const std::string& value, std::string& output) {
        // These are the arguments of a good run. A flag that matches none of them, such as the
        // empty string, leaves the whole list unchanged.
        std::array<std::pair<std::string, std::string>, 6> args = {{
            {"--out", out_.string()},
            {"--vga16", "/usr/share/consolefonts/default8x16.psf.gz"},
            {"--ega", "/usr/share/fonts/pc/Px_IBM_EGA8.ttf"},
            {"--cga", "/usr/share/fonts/pc/Px_IBM_CGA.ttf"},
            {"--fallback14", "/usr/share/consolefonts/iso01.f14.psf.gz"},
            {"--fallback8", "/usr/share/consolefonts/iso01.f08.psf.gz"},
        }};
        std::string command = std::string("'") + GLYM_BUILD_DIR + "/romfontgen'";
        for (auto& [name, path] : args) {
            // An empty value drops the flag from the command altogether, which is how a test
            // leaves a source out.
            if (name == flag && value.empty()) continue;
            command += " " + name + " '" + (name == flag ? value : path) + "'";
        }
        // popen passes on standard output alone, so error messages have to be redirected into it
        // to be seen.
        command += " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        // The output is read to its end before pclose. A generator with much to say could
        // otherwise block on a full pipe or be stopped by a closed one.
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
        int status = pclose(pipe);
        // pclose returns a wait status, not an exit code. If the process did not exit normally,
        // for example because a signal ended it, the result is -1, which no caller takes for
        // success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
    std::filesystem::path out_;
};

TEST_F(RomFontGenerator, WritesTheTablesFromTheInstalledFonts) {
    std::string output;
    // The outline fonts have every glyph: no fallback font is needed.
    EXPECT_EQ(run("--fallback8", "", output), 0) << output;
    EXPECT_EQ(run("--fallback14", "", output), 0) << output;
    // This last run has its full set of sources and writes to the same path as the two before it,
    // so the text checked below is its output.
    EXPECT_EQ(run("", "", output), 0) << output;
    std::ifstream in(out_);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // The three tables, with the 8x8 "G" and the 8x14 "A" among their lines.
    for (const char* line :
         {"const uint8_t romFont8x8[256 * 8] = {", "const uint8_t romFont8x14[256 * 14] = {",
          "const uint8_t romFont8x16[256 * 16] = {",
          "    0x3C, 0x66, 0xC0, 0xC0, 0xCE, 0x66, 0x3E, 0x00,  // 47h\n",
          "    0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, "
          "0xC6, 0x00, 0x00, 0x00,  // 41h\n"})
        EXPECT_NE(source.find(line), std::string::npos) << line;
}

TEST_F(RomFontGenerator, RefusesMissingOrUnfitSources) {
    struct Case {
        const char* flag;
        // Owns its text, because some values are paths built at run time inside the temporary
        // directory.
        std::string value;
        const char* message;
    };
    const std::string missing = (dir_ / "missing.ttf").string();
    // Each case spoils one source and leaves the others good, so the expected message can be tied
    // to that source. They cover files that do not exist, a file of the wrong kind, 8-row glyphs
    // where 14 rows are needed, glyphs in another order, a font without a Unicode table, and a
    // flag left out.
    const Case cases[] = {
        {"--ega", missing, "missing.ttf"},
        {"--vga16", (dir_ / "missing.psf.gz").string(), "missing.psf.gz"},
        {"--cga", "/usr/share/consolefonts/iso01.f08.psf.gz", "not a font"},
        {"--fallback14", "/usr/share/consolefonts/iso01.f08.psf.gz", "not 8x14"},
        {"--vga16", "/usr/share/consolefonts/iso01.f16.psf.gz", "not in code page 437 order"},
        {"--fallback14", "/usr/share/consolefonts/cp850-8x14.psf.gz", "has no Unicode table"},
        {"--ega", "", "--ega is missing"},
    };
    for (const Case& c : cases) {
        std::string output;
        int status = run(c.flag, c.value, output);
        EXPECT_NE(status, 0) << c.flag << " " << c.value;
        // The message is checked as well as the status, because a shell that cannot start the
        // generator also returns a status other than 0.
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // The fixture's directory starts empty and no case here should succeed, so a file at this
        // path means that a refused run wrote output.
        EXPECT_FALSE(std::filesystem::exists(out_)) << c.flag << " " << c.value;
    }
}

}  // namespace
