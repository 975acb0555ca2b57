// The real glymload in its window on a private X server: the font's test
// page in the loaded file's own glyphs, held until a key is pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/run_program.h"
#include "tests/window/support/program_window.h"
#include "tests/window/support/x_display.h"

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

}  // namespace
