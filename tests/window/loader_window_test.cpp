// The real glymload in its window on a private X server: the font's test
// page in the loaded file's own glyphs, held until a key is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/e2e/support/run_program.h"
#include "tests/window/support/program_window.h"
#include "tests/window/support/x_display.h"
#include "text/cp437.h"

namespace {

constexpr int headerBytes = 49;
constexpr int glyphCount = 256;
constexpr int columns = 80;
constexpr int scanLines = 400;  // of the VGA text screen
constexpr int lightGrey = 7;
constexpr char successLine[] =
    "Your new font is now in effect until a screen MODE command is issued";

// Glyphs unlike any ROM font's and unlike each other: every row of every
// glyph holds its own pattern, the space included.
std::vector<uint8_t> distinctiveGlyphs(int height) {
    std::vector<uint8_t> glyphs(static_cast<size_t>(glyphCount) * height);
    for (int c = 0; c < glyphCount; ++c)
        for (int row = 0; row < height; ++row)
            glyphs[static_cast<size_t>(c) * height + row] =
                static_cast<uint8_t>((c * 73 + row * 29 + (c >> 3) * row) ^ 0x5A);
    return glyphs;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

std::string padded(const std::string& text) {
    return text.size() >= columns ? text.substr(0, columns)
                                  : text + std::string(columns - text.size(), ' ');
}

class LoaderWindow : public testing::TestWithParam<int> {};

TEST_P(LoaderWindow, ShowsTheTextScreenInTheFilesGlyphsUntilAKey) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    const int height = GetParam();
    TempDir dir;
    const std::vector<uint8_t> glyphs = distinctiveGlyphs(height);
    std::string file(headerBytes, '\x7F');  // the header is never looked at
    file.append(glyphs.begin(), glyphs.end());
    const auto path = dir / "new.fnt";
    writeFile(path, file);

    ProgramWindow window;
    ASSERT_TRUE(window.start(dir, "glymload", {path.string()}, "GLYMLOAD"));

    // The two lines reach standard output as soon as the font is in.
    std::vector<std::string> out;
    for (int i = 0; i < 100 && (out = lines(window.out())).size() < 2; ++i)
        window.program().wait(100);
    ASSERT_EQ(out.size(), 2u) << window.out() << window.err();
    const std::string& banner = out[0];
    EXPECT_EQ(banner.rfind("GLYMLOAD ", 0), 0u) << banner;
    EXPECT_EQ(out[1], successLine);

    // Then the font's test page: its name, height and the mode on the first
    // row, the table's heading, and "> " on the last row, in the file's
    // glyphs, light grey on black (a VGA's screen: 9-dot cells on 400 lines).
    const int rows = scanLines / height;
    constexpr int dots = 9;
    const std::string first = path.string() + "  8x" + std::to_string(height) + "  80x" +
                              std::to_string(rows) + " text, 9-dot";
    std::vector<Expectation> expected = textPixels(padded(first.substr(0, columns)), 0, 0,
                                                   glyphs.data(), height, lightGrey, 0, dots);
    for (const auto& rowText : {std::pair{2, padded("   0 1 2 3 4 5 6 7 8 9 A B C D E F")},
                                std::pair{rows - 1, padded("> ")}}) {
        auto more =
            textPixels(rowText.second, rowText.first, 0, glyphs.data(), height, lightGrey, 0, dots);
        expected.insert(expected.end(), more.begin(), more.end());
    }
    // 720 screen pixels over the window's 960 mix at every third edge, so
    // the pixels looked at are those whose neighbours share their colour.
    expected = interiorPixels(expected);
    EXPECT_TRUE(window.waitForScreen({columns * dots, scanLines}, expected,
                                     "loader-" + std::to_string(height)));

    EXPECT_TRUE(window.program().running()) << "glymload ended before a key was pressed";
    ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
    ASSERT_EQ(window.xdotool({"key", "space"}), 0);
    auto status = window.program().wait(10000);
    ASSERT_TRUE(status.has_value()) << "glymload did not end on a key";
    EXPECT_EQ(*status, 0) << window.err();
    EXPECT_EQ(lines(window.out()), out) << "nothing more is written";
}

// A common height, and one that leaves part of the 400 lines unused.
INSTANTIATE_TEST_SUITE_P(Heights, LoaderWindow, testing::Values(16, 11));

// The glyph that the loader's test page shows for code page 437's `code`:
// the first of the font's first 512 glyphs that its table gives the
// character, else the font's "?", else glyph `code`.
int pageGlyph(const fontformats::Font& font, uint8_t code) {
    const size_t shown = std::min<size_t>(font.glyphs.size(), 512);
    for (char32_t wanted : {static_cast<char32_t>(cp437Characters[code]), U'?'})
        for (size_t g = 0; g < shown; ++g)
            for (const std::u32string& c : font.glyphs[g].characters)
                if (c == std::u32string(1, wanted)) return static_cast<int>(g);
    return code;
}

// The test page of a console font in the window, as the host renders it
// (the screen dump at the end): a font of 512 glyphs shows both halves (the
// second 256 from block 1, bright through the intensity bit), and a font not
// in code page 437 order shows its own letters and box characters.
TEST(LoaderWindowWholeFont, ShowsBothHalvesAndTheFontsOwnCharacters) {
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    // 256 glyphs in the reverse of code page 437's order, with their table.
    fontformats::Font reversed;
    reversed.height = 16;
    reversed.table = fontformats::Table::unicode;
    reversed.glyphs.resize(glyphCount);
    const std::vector<uint8_t> rows = distinctiveGlyphs(16);
    for (int g = 0; g < glyphCount; ++g) {
        std::copy_n(rows.begin() + g * 16, 16, reversed.glyphs[g].rows.begin());
        reversed.glyphs[g].characters = {
            std::u32string(1, static_cast<char32_t>(cp437Characters[255 - g]))};
    }
    std::vector<uint8_t> psf;
    ASSERT_EQ(fontformats::writePsf(reversed, false, psf), "");
    writeFile(dir / "reversed.psf", std::string(psf.begin(), psf.end()));

    // A Debian console font of 512 glyphs (console-data), where installed.
    std::vector<std::filesystem::path> paths = {dir / "reversed.psf"};
    const std::filesystem::path consoleFont = "/usr/share/consolefonts/LatArCyrHeb-16.psf.gz";
    if (std::filesystem::exists(consoleFont)) paths.push_back(consoleFont);
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        std::string bytes = readFile(path);
        std::vector<uint8_t> plain(bytes.begin(), bytes.end());
        if (fontformats::isGzip(plain)) {
            std::vector<uint8_t> packed = plain;
            ASSERT_EQ(fontformats::gunzip(packed, plain), "");
        }
        const fontformats::ReadResult read = fontformats::readPsf(plain);
        ASSERT_EQ(read.error, "");
        const fontformats::Font& font = read.font;
        const bool both = font.glyphs.size() > 256;

        ProgramWindow window;
        const std::filesystem::path dump = dir / "screen.png";
        std::filesystem::remove(dump);
        ASSERT_TRUE(window.start(dir, "glymload", {path.string()}, "GLYMLOAD",
                                 {"GLYM_SCREEN=" + dump.string()}));
        // The last row's "> " in the font's own glyphs, and the page is up.
        std::vector<uint8_t> glyphRows;
        for (const fontformats::Glyph& glyph : font.glyphs)
            glyphRows.insert(glyphRows.end(), glyph.rows.begin(), glyph.rows.begin() + 16);
        std::string prompt;
        for (uint8_t c : {'>', ' '}) prompt += static_cast<char>(pageGlyph(font, c));
        EXPECT_TRUE(window.waitForScreen(
            {columns * 9, scanLines},
            interiorPixels(textPixels(prompt, 24, 0, glyphRows.data(), 16, lightGrey, 0, 9)),
            "loader-whole"));
        ASSERT_EQ(window.xdotool({"windowfocus", "--sync", window.windowId()}), 0);
        ASSERT_EQ(window.xdotool({"key", "space"}), 0);
        ASSERT_TRUE(window.program().wait(10000).has_value());
        const host::IndexedImage screen = readScreen(dump);
        ASSERT_EQ(screen.width, columns * 9);

        struct Cell {
            int row, column, glyph;
        };
        std::vector<Cell> cells;
        for (int g = 0; g < 256; ++g) {
            if (!both) {
                cells.push_back({3 + g / 16, 3 + 2 * (g % 16), g});
                continue;
            }
            cells.push_back({3 + g / 16, 3 + g % 16, g});
            cells.push_back({3 + g / 16, 20 + g % 16, 256 + g});
        }
        const char* texts[] = {"The quick brown fox jumps over the lazy",
                               "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF  \xC9\xCD\xCD\xCD\xCB",
                               "\xB3\xB0\xB1\xB2\xB3\xDB\xDC\xDF\xB3  \xBA\xB0\xB1\xB2\xBA"};
        const int textRows[] = {3, 8, 9};
        for (int t = 0; t < 3; ++t)
            for (int k = 0; texts[t][k]; ++k)
                cells.push_back({textRows[t], 40 + k, pageGlyph(font, texts[t][k])});
        int wrong = 0;
        for (const Cell& c : cells) {
            const int ink = c.glyph >= 256 ? 15 : lightGrey;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool lit = (font.glyphs[c.glyph].rows[y] >> (7 - x)) & 1;
                    if (screen.at(c.column * 9 + x, c.row * 16 + y) != (lit ? ink : 0) &&
                        wrong++ < 5)
                        ADD_FAILURE() << "cell " << c.row << "," << c.column << " glyph " << c.glyph
                                      << " pixel " << x << "," << y;
                }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
