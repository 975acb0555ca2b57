// Ctrl+O in the preview through the real editor, headless: the user's own
// text, UTF-8 text, ANSI art and XBIN art drawn in the font being edited,
// read back from the screen dump cell by cell.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fontfile/font_model.h"
#include "platform/host/adapter/adapter.h"
#include "tests/e2e/support/run_program.h"
#include "text/cp437.h"

namespace {

using Bytes = std::string;

// The test fonts: 16 rows, glyph g's first row lit, its second blank (the
// cell's colours), its third g's low byte, its fourth 1 for glyphs 256-511,
// so that every cell says which glyph it shows and in which colours.
constexpr int height = 16;
Bytes glyphRows(int g) {
    Bytes rows(height, '\0');
    rows[0] = '\xFF';
    rows[2] = static_cast<char>(g & 0xFF);
    rows[3] = static_cast<char>(g >> 8);
    return rows;
}

// Raw rows of 512 glyphs (F4 reads them by the name .f16), no table.
Bytes rawFont() {
    Bytes font;
    for (int g = 0; g < 512; ++g) font += glyphRows(g);
    return font;
}

void appendUtf8(Bytes& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A PSF2 font of 256 glyphs with a table of its own: code page 437's
// characters but for 'A' and 'B', which change places, and glyph 1, which
// stands for the euro sign. It has no U+FFFD, so its '?' is the substitute.
Bytes psfFont() {
    Bytes font("\x72\xB5\x4A\x86", 4);
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) font += static_cast<char>(v >> (8 * i));
    };
    for (uint32_t v : {0u, 32u, 1u, 256u, 16u, 16u, 8u}) put32(v);
    for (int g = 0; g < 256; ++g) font += glyphRows(g);
    for (int g = 0; g < 256; ++g) {
        char32_t c = cp437Characters[g];
        if (g == 'A') c = 'B';
        if (g == 'B') c = 'A';
        if (g == 1) c = 0x20AC;
        appendUtf8(font, c);
        font += '\xFF';
    }
    return font;
}

// A SAUCE record for character art of file type `type` (1 ANSI), `width`
// columns, with `flags`; after the end-of-file byte.
Bytes sauce(int type, int width, int flags) {
    Bytes r =
        "\x1A"
        "SAUCE00";
    r += Bytes(35 + 20 + 20, ' ') + "20270101";
    r += Bytes(4, '\0');
    r += '\x01';
    r += static_cast<char>(type);
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += Bytes(6, '\0');
    r += '\0';  // no comments
    r += static_cast<char>(flags);
    r += Bytes(22, '\0');
    return r;
}

Bytes xbinHeader(int width, int rows, int flags) {
    Bytes h = "XBIN\x1A";
    h += static_cast<char>(width & 0xFF);
    h += static_cast<char>(width >> 8);
    h += static_cast<char>(rows & 0xFF);
    h += static_cast<char>(rows >> 8);
    h += static_cast<char>(height);
    h += static_cast<char>(flags);
    return h;
}

// A palette of 16 colours: colour i is (i*4, 63 - i*4, i*2).
Bytes xbinPalette() {
    Bytes p;
    for (int i = 0; i < 16; ++i) {
        p += static_cast<char>(i * 4);
        p += static_cast<char>(63 - i * 4);
        p += static_cast<char>(i * 2);
    }
    return p;
}

struct Cell {
    int glyph;  // -1 where the cell matches no glyph of the test fonts
    int foreground, background;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* out) {
    *out << "glyph " << c.glyph << " in " << c.foreground << " on " << c.background;
}

// Cell (row, column) of an 8-dot text screen of 16-line cells.
Cell cellAt(const host::IndexedImage& s, int row, int column, int scale = 1) {
    const int x = column * 8 * scale, y = row * height;
    const int ink = s.at(x, y), paper = s.at(x, y + 1);
    int low = 0, high = 0;
    bool clean = true;
    for (int i = 0; i < 8; ++i) {
        const int p2 = s.at(x + i * scale, y + 2), p3 = s.at(x + i * scale, y + 3);
        if (p2 == ink) low |= 0x80 >> i;
        if (p3 == ink) high |= 0x80 >> i;
        if ((p2 != ink && p2 != paper) || (p3 != ink && p3 != paper)) clean = false;
        if (s.at(x + i * scale, y) != ink || s.at(x + i * scale, y + 1) != paper) clean = false;
    }
    if (!clean || high > 1 || ink == paper) return {-1, ink, paper};
    return {high << 8 | low, ink, paper};
}

// The glyphs of `length` cells of a row, as characters (glyph g as code g).
std::string rowGlyphs(const host::IndexedImage& s, int row, int length, int scale = 1) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        const int g = cellAt(s, row, k, scale).glyph;
        out += g < 0 ? '#' : static_cast<char>(g);
    }
    return out;
}

struct Expected {
    int row, column;
    Cell cell;
};

struct Case {
    const char* what;
    Bytes font;  // "r.f16" or "p.psf"
    const char* name;
    Bytes file;
    const char* moreKeys;
    const char* firstRow;  // its start, by the glyphs of the raw font
    std::vector<Expected> cells;
    host::Colours colours = host::standardColours;
};

constexpr int grey = 7, blue = 1, red = 4;

host::Colours paletteColours() {
    host::Colours c{};
    for (int i = 0; i < 16; ++i) {
        auto eight = [](int six) { return static_cast<uint32_t>(six << 2 | six >> 4); };
        c[static_cast<size_t>(i)] = eight(i * 4) << 16 | eight(63 - i * 4) << 8 | eight(i * 2);
    }
    return c;
}

std::vector<Case> cases() {
    const Bytes raw = "r.f16", psf = "p.psf";
    // 60 lines of 23 columns: "L", the line's number, dots, "R" and the number again.
    Bytes lines;
    for (int i = 0; i < 60; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        lines += "L" + number + Bytes(17, '.') + "R" + number + "\n";
    }
    // XBIN image data: runs of the four kinds, 8 cells of 8 x 1.
    const Bytes runs = Bytes(
                           "\x01"
                           "a\x1E"
                           "b\x2D",
                           5) +  // two pairs as they are
                       Bytes(
                           "\x41"
                           "c\x1A\x2B",
                           4) +  // one character, two attributes
                       Bytes(
                           "\x82\x3C"
                           "def",
                           5) +  // one attribute, three characters
                       Bytes(
                           "\xC0"
                           "g\x4F",
                           3);  // one pair once
    return {
        {"code page 437 text: bytes as their codes, tabs, lines",
         raw,
         "t.txt",
         "A\xC4\tB\r\nsecond\n",
         "",
         "t.txt  text 9x2  lines 1-2",
         {{1, 0, {'A', grey, 0}},
          {1, 1, {0xC4, grey, 0}},
          {1, 8, {'B', grey, 0}},
          {2, 0, {'s', grey, 0}},
          {3, 0, {' ', grey, 0}}}},
        {"UTF-8 text through the font's table; what it lacks marked and counted",
         psf,
         "u.txt",
         "AB\xE2\x82\xAC\xE4\xB8\x80x\n",
         "",
         // The first row's 'A' and 'B' are the font's own too.
         nullptr,
         {{1, 0, {'B', grey, 0}},
          {1, 1, {'A', grey, 0}},
          {1, 2, {1, grey, 0}},
          {1, 3, {'?', grey, red}},
          {1, 4, {'x', grey, 0}}}},
        {"code page 437 text through the same table",
         psf,
         "c.txt",
         "AB\x01",
         "",
         nullptr,
         {{1, 0, {'B', grey, 0}}, {1, 1, {'A', grey, 0}}, {1, 2, {'?', grey, red}}}},
        {"ANSI colours: bold, background, blink without iCE colours",
         raw,
         "c.ans",
         "\x1B[1;31mR\x1B[0;44mb\x1B[5;32mg\x1B[0m\x1B[7mv",
         "",
         "c.ans  ANSI art 80x1  lines 1-1",
         {{1, 0, {'R', 12, 0}},
          {1, 1, {'b', grey, blue}},
          {1, 2, {'g', 2, blue}},
          {1, 3, {'v', 0, grey}}}},
        {"ANSI with SAUCE's iCE colours: blink is a bright background",
         raw,
         "i.ans",
         "\x1B[5;42;30mg" + sauce(1, 80, 1),
         "",
         nullptr,
         {{1, 0, {'g', 0, 10}}}},
        {"ANSI cursor moves, saved and restored",
         raw,
         "m.ans",
         "ab\x1B[2Cc\r\n\x1B[3;5Hd\x1B[Ae\x1B[s\x1B[10Cf\x1B[uh\x1B[99Dz",
         "",
         "m.ans  ANSI art 80x3",
         {{1, 0, {'a', grey, 0}},
          {1, 1, {'b', grey, 0}},
          {1, 2, {' ', grey, 0}},
          {1, 4, {'c', grey, 0}},
          {3, 4, {'d', grey, 0}},
          {2, 5, {'e', grey, 0}},
          {2, 6, {'h', grey, 0}},
          {2, 7, {' ', grey, 0}},
          {2, 16, {'f', grey, 0}},
          {2, 0, {'z', grey, 0}}}},
        {"ANSI erasing: 2J all of it, K to the line's end, 1K from its start",
         raw,
         "e.ans",
         "zz\x1B[2Jabcdef\x1B[3D\x1B[K\r\n12345\x1B[3D\x1B[1K",
         "",
         "e.ans  ANSI art 80x2",
         {{1, 0, {'a', grey, 0}},
          {1, 2, {'c', grey, 0}},
          {1, 3, {' ', grey, 0}},
          {2, 0, {' ', grey, 0}},
          {2, 2, {' ', grey, 0}},
          {2, 3, {'4', grey, 0}}}},
        {"ANSI by its SAUCE record under any name, wrapping at the SAUCE width",
         raw,
         "w.txt",
         Bytes(45, 'x') + sauce(1, 40, 0),
         "",
         "w.txt  ANSI art 40x2",
         {{1, 39, {'x', grey, 0}},
          {1, 40, {' ', grey, 0}},
          {2, 4, {'x', grey, 0}},
          {2, 5, {' ', grey, 0}}}},
        {"an escape sequence past its bound ends there",
         raw,
         "l.ans",
         "\x1B[" + Bytes(70, '1') + "mq",
         "",
         nullptr,
         {{1, 0, {'1', grey, 0}}, {1, 1, {'1', grey, 0}}}},
        {"XBIN with its palette, iCE colours; its font ignored",
         raw,
         "p.xb",
         xbinHeader(3, 1, 0x01 | 0x02 | 0x08) + xbinPalette() + Bytes(256 * height, '\x55') +
             Bytes("A\x12"
                   "B\xF3"
                   "C\x9E",
                   6),
         "",
         "p.xb  XBIN art 3x1",
         {{1, 0, {'A', 2, 1}}, {1, 1, {'B', 3, 15}}, {1, 2, {'C', 14, 9}}},
         paletteColours()},
        {"XBIN compressed: runs of each kind",
         raw,
         "z.xb",
         xbinHeader(8, 1, 0x04) + runs,
         "",
         "z.xb  XBIN art 8x1",
         {{1, 0, {'a', 14, 1}},
          {1, 1, {'b', 13, 2}},
          {1, 2, {'c', 10, 1}},
          {1, 3, {'c', 11, 2}},
          {1, 4, {'d', 12, 3}},
          {1, 5, {'e', 12, 3}},
          {1, 6, {'f', 12, 3}},
          {1, 7, {'g', 15, 4}}}},
        {"XBIN of 512 characters: the intensity bit picks glyphs 256-511",
         raw,
         "h.xb",
         xbinHeader(2, 1, 0x10) + Bytes("A\x02"
                                        "A\x0A",
                                        4),
         "",
         nullptr,
         {{1, 0, {'A', 2, 0}}, {1, 1, {256 + 'A', 10, 0}}}},
        {"scrolling: PgDn a screen, Down a line, at 40 columns Right half a screen",
         raw,
         "s.txt",
         lines + Bytes(60, '.') + "\n",
         "PgDn Down Tab Right",
         "s.txt  text 60x61  lines 26-49  columns",
         {{1, 0, {'R', grey, 0}},
          {1, 1, {'2', grey, 0}},
          {1, 2, {'5', grey, 0}},
          {2, 2, {'6', grey, 0}}}},
    };
}

// Loads the font, F9 (8-dot characters), F10, Ctrl+O, the name, Enter.
EditorRun showFile(const Case& c) {
    TempDir dir;
    writeFile(dir / "r.f16", rawFont());
    writeFile(dir / "p.psf", psfFont());
    writeFile(dir / c.name, c.file);
    return runEditorScript(
        dir, "x F4 \"" + c.font + "\" Enter F10 F9 Ctrl+O \"" + c.name + "\" Enter " + c.moreKeys);
}

TEST(ShownFile, DrawsTextAnsiAndXbinInTheFontBeingEdited) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const EditorRun r = showFile(c);
        ASSERT_EQ(r.run.exitStatus, 3) << r.run.err;
        const bool narrow = std::string(c.moreKeys).find("Tab") != std::string::npos;
        ASSERT_EQ(r.screen.width, 640);
        if (c.firstRow != nullptr)
            EXPECT_EQ(rowGlyphs(r.screen, 0, static_cast<int>(strlen(c.firstRow)), narrow ? 2 : 1),
                      c.firstRow);
        for (const Expected& e : c.cells) {
            SCOPED_TRACE("row " + std::to_string(e.row) + " column " + std::to_string(e.column));
            EXPECT_EQ(cellAt(r.screen, e.row, e.column, narrow ? 2 : 1), e.cell);
        }
        EXPECT_EQ(r.screen.colours, c.colours);
    }
}

// The UTF-8 text's first row counts the one character the font lacks.
TEST(ShownFile, TheFirstRowCountsTheCharactersTheFontLacks) {
    const Case c = cases()[1];
    const EditorRun r = showFile(c);
    // Read through the table, where 'A' and 'B' changed places.
    const std::string expected = "u.txt  UTF-8 text 5x1  lines 1-1  1 not in the font";
    std::string first = rowGlyphs(r.screen, 0, static_cast<int>(expected.size()));
    for (char& ch : first)
        if (ch == 'A' || ch == 'B') ch = static_cast<char>('A' + 'B' - ch);
    EXPECT_EQ(first, expected);
}

// A file that cannot be read or is none of the three: a message on the
// first row over the standard page.
TEST(ShownFile, RefusalsGiveAMessageAndTheStandardPage) {
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } refusals[] = {
        {"none.txt", "", "cannot show none.txt: No such file or directory"},
        {"f.bin", Bytes("ab\0c", 4), "cannot show f.bin: not text, ANSI art or XBIN (it holds NUL"},
        {"cut.xb", xbinHeader(80, 25, 0) + "Ab", "cannot show cut.xb: XBIN image of 80 x 25"},
        {"font.xb", xbinHeader(0, 0, 0x02) + Bytes(256 * height, '\0'),
         "cannot show font.xb: this XBIN holds no image"},
        {"wide.ans", "x" + sauce(1, 5000, 0), "cannot show wide.ans: ANSI art 5000 characters"},
    };
    for (const auto& f : refusals) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        writeFile(dir / "r.f16", rawFont());
        if (f.name != std::string("none.txt")) writeFile(dir / f.name, f.file);
        const EditorRun r = runEditorScript(
            dir, std::string("x F4 \"r.f16\" Enter F10 F9 Ctrl+O \"") + f.name + "\" Enter");
        EXPECT_EQ(rowGlyphs(r.screen, 0, static_cast<int>(strlen(f.message))), f.message);
        EXPECT_EQ(rowGlyphs(r.screen, 2, 8), "   01234");  // the 512-glyph test page's table
        EXPECT_EQ(r.screen.colours, host::standardColours);
    }
}

// The file is kept: after a change to glyph 'A' the next F10 shows it again
// in the changed glyph. Esc at the question changes nothing; an empty name
// gives the standard page back.
TEST(ShownFile, TheFileIsKeptForTheNextPreview) {
    TempDir dir;
    writeFile(dir / "r.f16", rawFont());
    writeFile(dir / "a.ans", "\x1B[1;33mA");
    const std::string shown = "x F4 \"r.f16\" Enter F10 F9 Ctrl+O \"a.ans\" Enter";
    const EditorRun again =
        runEditorScript(dir, shown + " Esc Ctrl+G \"41\" Enter Enter I Esc F10");
    // Inverted: its first row blank, its second lit, its third ~'A'.
    const int y = height;
    EXPECT_EQ(again.screen.at(0, y), 0);
    EXPECT_EQ(again.screen.at(0, y + 1), 14);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(again.screen.at(i, y + 2), ('A' & (0x80 >> i)) ? 0 : 14) << i;
    EXPECT_EQ(rowGlyphs(again.screen, 0, 5), "a.ans");

    const EditorRun before = runEditorScript(dir, "x F4 \"r.f16\" Enter F10 F9");
    EXPECT_EQ(runEditorScript(dir, "x F4 \"r.f16\" Enter F10 F9 Ctrl+O \"b\" Esc").screen.pixels,
              before.screen.pixels);
    EXPECT_EQ(runEditorScript(dir, shown + " Ctrl+O Backspace Backspace Backspace Backspace "
                                           "Backspace Enter")
                  .screen.pixels,
              before.screen.pixels);
}

}  // namespace
