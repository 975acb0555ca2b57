// Outline fonts made into text-mode fonts: the line and block characters
// drawn for the cell, the character sets, and the fit of the system's own
// outline fonts (DejaVu Sans Mono, Liberation Mono) into the cell, checked
// against FreeType's own rendering of their glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/fontfile/support/tiny_truetype.h"
#include "text/cp437.h"

namespace {

using fontformats::Charset;
using fontformats::GlyphRows;

// --- line and block characters ---------------------------------------------

// The names of U+2500-U+257F, from the Unicode Character Database that
// the unicode-data package installs (empty when it is missing).
const char* const unicodeData = "/usr/share/unicode/UnicodeData.txt";

const std::map<char32_t, std::string>& boxNames() {
    static const std::map<char32_t, std::string> names = [] {
        std::map<char32_t, std::string> found;
        std::ifstream in(unicodeData);
        for (std::string line; std::getline(in, line);) {
            const size_t code = line.find(';'), name = line.find(';', code + 1);
            if (code == std::string::npos || name == std::string::npos) continue;
            const char32_t c = static_cast<char32_t>(std::stoul(line.substr(0, code), nullptr, 16));
            if (c >= 0x2500 && c < 0x2580) found[c] = line.substr(code + 1, name - code - 1);
        }
        return found;
    }();
    return names;
}

std::string noNames() {
    return std::string(unicodeData) +
           " lacks the box-drawing characters' names: install the unicode-data package "
           "(scripts/install-deps.sh test)";
}

std::vector<std::string> wordsOf(const std::string& name) {
    std::istringstream in(name);
    return {std::istream_iterator<std::string>(in), {}};
}

bool named(const std::string& name, const char* word) {
    const std::vector<std::string> words = wordsOf(name);
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The arms a box-drawing character's name gives it, up, right, down, left
// ('l' light or single, 'h' heavy, 'd' double, '.' none). After "BOX
// DRAWINGS" the name is groups joined by AND, each of directions and at
// most one weight, a group without a weight taking the one before it:
// "LIGHT DOWN AND RIGHT", "DOWN LIGHT AND RIGHT HEAVY", "LIGHT LEFT AND
// HEAVY RIGHT", "UP HEAVY AND DOWN HORIZONTAL LIGHT". A dashed line and an
// arc have the arms of their line, a diagonal none. Empty when the name
// holds a word or an order it does not know.
std::string armsFromName(const std::string& name) {
    const std::vector<std::string> words = wordsOf(name);
    if (words.size() < 3 || words[0] != "BOX" || words[1] != "DRAWINGS") return "";
    std::string arms = "....";
    std::vector<int> group;
    char weight = 0, carried = 0;
    const auto close = [&] {
        if (!weight) weight = carried;
        if (!weight || group.empty()) return false;
        for (int arm : group) arms[static_cast<size_t>(arm)] = weight;
        carried = weight;
        weight = 0;
        group.clear();
        return true;
    };
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool beforeDash = i + 1 < words.size() && words[i + 1] == "DASH";
        char wordWeight = 0;
        if (w == "DIAGONAL") return "....";
        if (w == "ARC" || w == "DASH" ||
            (beforeDash && (w == "DOUBLE" || w == "TRIPLE" || w == "QUADRUPLE")))
            continue;
        if (w == "AND") {
            if (!close()) return "";
        } else if (w == "UP") {
            group.push_back(0);
        } else if (w == "RIGHT") {
            group.push_back(1);
        } else if (w == "DOWN") {
            group.push_back(2);
        } else if (w == "LEFT") {
            group.push_back(3);
        } else if (w == "VERTICAL") {
            group.insert(group.end(), {0, 2});
        } else if (w == "HORIZONTAL") {
            group.insert(group.end(), {1, 3});
        } else if (w == "LIGHT" || w == "SINGLE") {
            wordWeight = 'l';
        } else if (w == "HEAVY") {
            wordWeight = 'h';
        } else if (w == "DOUBLE") {
            wordWeight = 'd';
        } else {
            return "";
        }
        if (wordWeight) {
            if (weight) return "";
            weight = wordWeight;
        }
    }
    return close() ? arms : "";
}

// The character of a name, 0 when there is none.
char32_t characterNamed(const std::string& name) {
    for (const auto& [c, n] : boxNames())
        if (n == name) return c;
    return 0;
}

// A 3 x 3 tiling of cells of 8 (or 9) x h pixels.
class Tiling {
  public:
    Tiling(int height, int cellWidth) : h_(height), w_(cellWidth) {}
    // Puts a glyph at cell (cx, cy); a 9-dot cell's ninth column repeats the
    // eighth where `lineCode` (codes C0h-DFh on a VGA).
    void put(int cx, int cy, const GlyphRows& rows, bool lineCode) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const int from = x < 8 ? x : (lineCode ? 7 : -1);
                const bool on = from >= 0 && (rows[static_cast<size_t>(y)] & (0x80 >> from));
                pixels_[{cx * w_ + x, cy * h_ + y}] = on;
            }
    }
    bool at(int x, int y) const {
        auto it = pixels_.find({x, y});
        return it != pixels_.end() && it->second;
    }

  private:
    int h_, w_;
    std::map<std::pair<int, int>, bool> pixels_;
};

GlyphRows glyph(char32_t c, int height) {
    GlyphRows rows;
    EXPECT_TRUE(fontformats::lineGraphicsGlyph(c, height, rows));
    return rows;
}

// The straight line of a weight, across (horizontal) or down.
char32_t straight(char weight, bool horizontal) {
    const char* const name = weight == 'l' ? "LIGHT" : weight == 'h' ? "HEAVY" : "DOUBLE";
    return characterNamed(std::string("BOX DRAWINGS ") + name +
                          (horizontal ? " HORIZONTAL" : " VERTICAL"));
}

std::string described(char32_t c, const std::string& name, int height) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
    return code + name + " at height " + std::to_string(height);
}

// The rows (or columns) a line of the weight takes at the cell's edge.
std::set<int> profile(char weight, int middle) {
    switch (weight) {
        case 'l':
            return {middle};
        case 'h':
            return {middle - 1, middle, middle + 1};
        case 'd':
            return {middle - 1, middle + 1};
        default:
            return {};
    }
}

TEST(LineGraphics, EveryLineMeetsItsNeighboursInATiling) {
    const std::map<char32_t, std::string>& names = boxNames();
    ASSERT_EQ(names.size(), 128u) << noNames();
    for (int height : {8, 9, 14, 16, 19, 32}) {
        const int m = height / 2, mc = 3;
        for (const auto& [c, name] : names) {
            if (named(name, "DASH") || named(name, "DIAGONAL")) continue;
            const std::string arms = armsFromName(name);
            ASSERT_EQ(arms.size(), 4u) << "a name not understood: " << name;
            const GlyphRows rows = glyph(c, height);
            // The edges hold exactly the arms' lines.
            std::set<int> right, left, top, bottom;
            for (int y = 0; y < height; ++y) {
                if (rows[y] & 0x01) right.insert(y);
                if (rows[y] & 0x80) left.insert(y);
            }
            for (int x = 0; x < 8; ++x) {
                if (rows[0] & (0x80 >> x)) top.insert(x);
                if (rows[height - 1] & (0x80 >> x)) bottom.insert(x);
            }
            const std::string what = described(c, name, height);
            EXPECT_EQ(top, profile(arms[0], mc)) << what;
            EXPECT_EQ(right, profile(arms[1], m)) << what;
            EXPECT_EQ(bottom, profile(arms[2], mc)) << what;
            EXPECT_EQ(left, profile(arms[3], m)) << what;
            // In a 3 x 3 tiling with the straight lines of its weights around
            // it each arm's pixels touch the neighbour's across the shared
            // edge: in cells of 8 dots, and for code page 437's characters at
            // their codes in a VGA's 9 (the ninth column repeating the eighth
            // for C0h-DFh, blank for the others).
            const auto lineCode = [](char32_t ch) {
                const int code = unicodeToCp437(ch);
                return code >= 0xC0 && code <= 0xDF;
            };
            for (int cellWidth : {8, 9}) {
                if (cellWidth == 9 && unicodeToCp437(c) < 0) continue;
                Tiling t(height, cellWidth);
                t.put(1, 1, rows, lineCode(c));
                const auto around = [&](int cx, int cy, char weight, bool horizontal) {
                    const char32_t line = straight(weight, horizontal);
                    t.put(cx, cy, glyph(line, height), lineCode(line));
                };
                if (arms[0] != '.') around(1, 0, arms[0], false);
                if (arms[1] != '.') around(2, 1, arms[1], true);
                if (arms[2] != '.') around(1, 2, arms[2], false);
                if (arms[3] != '.') around(0, 1, arms[3], true);
                const int w = cellWidth;
                for (int y : profile(arms[1], m)) {
                    EXPECT_TRUE(t.at(2 * w - 1, height + y) && t.at(2 * w, height + y)) << what;
                }
                for (int y : profile(arms[3], m)) {
                    EXPECT_TRUE(t.at(w - 1, height + y) && t.at(w, height + y)) << what;
                }
                for (int x : profile(arms[0], mc)) {
                    EXPECT_TRUE(t.at(w + x, height - 1) && t.at(w + x, height)) << what;
                }
                for (int x : profile(arms[2], mc)) {
                    EXPECT_TRUE(t.at(w + x, 2 * height - 1) && t.at(w + x, 2 * height)) << what;
                }
            }
        }
    }
}

TEST(LineGraphics, DashesAndDiagonalsFollowTheirNames) {
    const std::map<char32_t, std::string>& names = boxNames();
    ASSERT_EQ(names.size(), 128u) << noNames();
    const std::map<std::string, int> dashCounts = {{"DOUBLE", 2}, {"TRIPLE", 3}, {"QUADRUPLE", 4}};
    for (int height = 8; height <= 32; ++height) {
        std::vector<GlyphRows> diagonals;
        char32_t cross = 0;
        for (const auto& [c, name] : names) {
            const std::string what = described(c, name, height);
            const std::vector<std::string> words = wordsOf(name);
            const GlyphRows rows = glyph(c, height);
            const auto dashWord = std::find(words.begin(), words.end(), "DASH");
            if (dashWord != words.end()) {
                // A dashed line ("LIGHT TRIPLE DASH VERTICAL") is its solid
                // line ("LIGHT VERTICAL") with gaps.
                std::string solidName;
                for (auto w = words.begin(); w != words.end(); ++w)
                    if (w != dashWord && w + 1 != dashWord)
                        solidName += (solidName.empty() ? "" : " ") + *w;
                const char32_t solid = characterNamed(solidName);
                ASSERT_NE(solid, 0u) << solidName;
                const GlyphRows line = glyph(solid, height);
                for (int y = 0; y < height; ++y) EXPECT_EQ(rows[y] & ~line[y], 0) << what;
                // As many dashes as the name says to each cell of a column of
                // the character, or of a row of it in a VGA's 9-dot cells
                // (the ninth column blank).
                const bool horizontal = named(name, "HORIZONTAL");
                const int length = horizontal ? 9 : height;
                std::vector<bool> along(static_cast<size_t>(length));
                for (int i = 0; i < length; ++i)
                    for (int y = 0; y < height; ++y)
                        if (horizontal ? i < 8 && (rows[y] & (0x80 >> i)) : (i == y && rows[y]))
                            along[static_cast<size_t>(i)] = true;
                int dashes = 0;
                for (int i = 0; i < length; ++i)
                    dashes += along[static_cast<size_t>(i)] &&
                              !along[static_cast<size_t>((i + 1) % length)];
                EXPECT_EQ(dashes, dashCounts.at(*(dashWord - 1))) << what;
            } else if (named(name, "CROSS")) {
                cross = c;
            } else if (named(name, "DIAGONAL")) {
                // A diagonal ("UPPER RIGHT TO LOWER LEFT") runs between the
                // corners its name gives and touches neither of the others.
                const auto side = [&](const char* edge) {
                    const auto w = std::find(words.begin(), words.end(), edge);
                    return w + 1 < words.end() && w[1] == "RIGHT" ? 0x01 : 0x80;
                };
                const int upper = side("UPPER"), lower = side("LOWER");
                EXPECT_TRUE((rows[0] & upper) && (rows[height - 1] & lower)) << what;
                EXPECT_FALSE((rows[0] & (upper ^ 0x81)) || (rows[height - 1] & (lower ^ 0x81)))
                    << what;
                diagonals.push_back(rows);
            }
        }
        // The cross is the two diagonals.
        ASSERT_EQ(diagonals.size(), 2u);
        ASSERT_NE(cross, 0u);
        GlyphRows both = diagonals[0];
        for (int y = 0; y < height; ++y) both[y] |= diagonals[1][y];
        EXPECT_EQ(glyph(cross, height), both) << height;
    }
}

int pixels(const GlyphRows& rows, int height) {
    int n = 0;
    for (int y = 0; y < height; ++y) n += __builtin_popcount(rows[y]);
    return n;
}

TEST(LineGraphics, BlocksFillTheirPartsAndShadesTileOn) {
    for (int height : {8, 9, 14, 16, 32}) {
        const auto g = [&](char32_t c) { return glyph(c, height); };
        const auto either = [&](char32_t a, char32_t b) {
            GlyphRows rows{}, x = g(a), y = g(b);
            for (int r = 0; r < height; ++r) {
                EXPECT_EQ(x[r] & y[r], 0) << +a << " " << +b;
                rows[r] = x[r] | y[r];
            }
            return rows;
        };
        const GlyphRows full = g(0x2588);
        EXPECT_EQ(pixels(full, height), 8 * height);
        // Halves, quadrants and the eighths: the parts of the full block.
        EXPECT_EQ(either(0x2580, 0x2584), full);
        EXPECT_EQ(either(0x258C, 0x2590), full);
        EXPECT_EQ(either(0x2598, 0x259F), full);
        EXPECT_EQ(either(0x259D, 0x2599), full);
        EXPECT_EQ(either(0x259A, 0x259E), full);
        EXPECT_EQ(either(0x2596, 0x259C), full);
        EXPECT_EQ(either(0x2597, 0x259B), full);
        for (char32_t c = 0x2581; c < 0x2588; ++c)
            EXPECT_LT(pixels(g(c), height), pixels(g(c + 1), height)) << +c;
        for (char32_t c = 0x2589; c < 0x258F; ++c)
            EXPECT_GT(pixels(g(c), height), pixels(g(c + 1), height)) << +c;
        EXPECT_EQ(pixels(g(0x2595), height), height);
        EXPECT_EQ(g(0x2594)[0], 0xFF);
        // Shades: a quarter, half and three quarters of the pixels, and a
        // pattern that runs on across the cells' edges (rows in pairs).
        const int even = height - height % 2;
        for (auto [c, share] : {std::pair{0x2591, 4}, {0x2592, 2}}) {
            const GlyphRows shade = g(c);
            int n = 0;
            for (int y = 0; y < even; ++y) n += __builtin_popcount(shade[y]);
            EXPECT_EQ(n, 8 * even / share) << +c;
        }
        const GlyphRows light = g(0x2591), dark = g(0x2593);
        for (int y = 0; y < height; ++y) EXPECT_EQ(light[y] ^ dark[y], 0xFF);
        if (height % 2 == 0) {
            for (char32_t c : {0x2591, 0x2592, 0x2593}) {
                Tiling t(height, 8);
                for (int cx = 0; cx < 3; ++cx)
                    for (int cy = 0; cy < 3; ++cy) t.put(cx, cy, g(c), false);
                for (int y = 0; y + 2 < 3 * height; ++y)
                    for (int x = 0; x + 4 < 24; ++x)
                        ASSERT_EQ(t.at(x, y), t.at(x + 4, y + 2)) << +c << " " << x << "," << y;
            }
        }
    }
    GlyphRows rows;
    EXPECT_FALSE(fontformats::lineGraphicsGlyph(U'A', 16, rows));
    EXPECT_FALSE(fontformats::lineGraphicsGlyph(0x25A0, 16, rows));
}

// --- the character sets ----------------------------------------------------

// The printable upper half of an ISO 8859 code page, through the C
// library's own conversion (the soft hyphen and no-break space left out).
std::vector<char32_t> codePageUpper(const char* name) {
    iconv_t cd = iconv_open("UTF-32LE", name);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    std::vector<char32_t> out;
    for (int b = 0xA1; b <= 0xFF; ++b) {
        if (b == 0xAD) continue;
        char in = static_cast<char>(b);
        char32_t c = 0;
        char* from = &in;
        char* to = reinterpret_cast<char*>(&c);
        size_t inLeft = 1, outLeft = 4;
        if (iconv(cd, &from, &inLeft, &to, &outLeft) != static_cast<size_t>(-1)) out.push_back(c);
    }
    iconv_close(cd);
    return out;
}

TEST(Charsets, EachHoldsItsCodePageWithLineCharactersAtTheirCodes) {
    struct Case {
        Charset set;
        std::vector<const char*> codePages;
        size_t glyphs;
    };
    const Case cases[] = {
        {Charset::latin1, {"ISO-8859-1", "ISO-8859-15"}, 256},
        {Charset::latin2, {"ISO-8859-2"}, 256},
        {Charset::cyrillic, {"ISO-8859-5"}, 256},
        {Charset::greek, {"ISO-8859-7"}, 256},
        {Charset::consoleUnion,
         {"ISO-8859-1", "ISO-8859-15", "ISO-8859-2", "ISO-8859-5", "ISO-8859-7"},
         512},
    };
    for (const Case& k : cases) {
        const auto set = fontformats::charsetGlyphs(k.set);
        ASSERT_EQ(set.size(), k.glyphs) << fontformats::charsetName(k.set);
        std::map<char32_t, int> count;
        for (const auto& g : set)
            for (char32_t c : g) ++count[c];
        for (const auto& [c, n] : count) EXPECT_EQ(n, 1) << std::hex << +c;
        for (const char* page : k.codePages)
            for (char32_t c : codePageUpper(page))
                EXPECT_TRUE(count.count(c)) << page << " " << std::hex << +c;
        for (char32_t c : {0x2013, 0x2014, 0x201C, 0x201D, 0x2026, 0xFFFD, 0xA0, 0xAD})
            EXPECT_TRUE(count.count(c)) << std::hex << +c;
        for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(set[c].front(), c);
        for (int code = 0xB0; code <= 0xDF; ++code)
            EXPECT_EQ(set[code], std::vector<char32_t>{cp437Characters[code]});
    }
    const auto cp437 = fontformats::charsetGlyphs(Charset::cp437);
    ASSERT_EQ(cp437.size(), 256u);
    EXPECT_TRUE(cp437[0].empty());
    for (int c = 1; c < 256; ++c) EXPECT_EQ(cp437[c].front(), cp437Characters[c]);
    for (const char* word : {"cp437", "latin1", "latin2", "cyrillic", "greek", "union"})
        EXPECT_EQ(fontformats::charsetName(*fontformats::charsetFromWord(word)), std::string(word));
    EXPECT_FALSE(fontformats::charsetFromWord("latin3"));
}

// --- the system's outline fonts in the cell --------------------------------

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* const systemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
};

fontformats::ReadResult made(const std::vector<uint8_t>& bytes, int height,
                             Charset set = Charset::cp437) {
    fontformats::ReadOptions options;
    options.height = height;
    options.charset = set;
    return fontformats::readFont(fontformats::Format::outline, bytes, options);
}

// The pixel size the font was made at, as --info tells it: "at 14
// pixels", or across by high "at 14 x 28 pixels".
struct PixelSize {
    int across = 0, high = 0;
};
PixelSize pixelSizeOf(const fontformats::ReadResult& read) {
    std::smatch m;
    std::regex size(" at ([0-9]+)(?: x ([0-9]+))? pixels");
    EXPECT_FALSE(read.made.empty());
    if (read.made.empty() || !std::regex_search(read.made[0], m, size)) return {};
    const int across = std::stoi(m[1]);
    return {across, m[2].matched ? std::stoi(m[2]) : across};
}

TEST(OutlineFonts, CapitalsAndDescendersLieWithinTheCellWhole) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::u32string letters =
        U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ÄÅÉÑÖÜÇgjpqy";
    for (const char* path : systemFonts) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " (install-deps.sh test installs it)";
        const std::vector<uint8_t> bytes = fileBytes(path);
        FT_Face face;
        ASSERT_EQ(
            FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face),
            0);
        for (int height : {8, 14, 16, 24, 32}) {
            const fontformats::ReadResult read = made(bytes, height);
            ASSERT_EQ(read.error, "") << path;
            const PixelSize size = pixelSizeOf(read);
            ASSERT_GT(size.high, 0);
            FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size.across),
                               static_cast<FT_UInt>(size.high));
            int top = height, bottom = -1, capitalBottom = -1, descenderBottom = -1;
            for (char32_t c : letters) {
                const int code = unicodeToCp437(c);
                ASSERT_GE(code, 0);
                const GlyphRows& rows = read.font.glyphs[static_cast<size_t>(code)].rows;
                // Every pixel FreeType draws for the glyph is in the cell.
                ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
                const FT_Bitmap& b = face->glyph->bitmap;
                int drawn = 0;
                for (unsigned y = 0; y < b.rows; ++y)
                    for (unsigned x = 0; x < b.width; ++x)
                        drawn += (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1;
                EXPECT_EQ(pixels(rows, height), drawn)
                    << path << " " << static_cast<char>(c < 128 ? c : '?') << " at height "
                    << height;
                for (int y = 0; y < height; ++y)
                    if (rows[y]) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        if (c == U'E') capitalBottom = y;
                        if (c == U'p') descenderBottom = y;
                    }
            }
            // The descender goes below the capitals' baseline, and the letters
            // fill the cell from its top to its bottom but for a row (tall
            // cells with tall letters: the width is sized on its own).
            EXPECT_GT(descenderBottom, capitalBottom) << path << " at height " << height;
            EXPECT_LE(top, 1) << path << " at height " << height;
            EXPECT_GE(bottom, height - 2) << path << " at height " << height;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

TEST(OutlineFonts, TheTableIsTheSetsAndTheLineCharactersAreMadeNotTaken) {
    const std::vector<uint8_t> bytes = fileBytes(systemFonts[0]);
    for (Charset set : {Charset::cp437, Charset::latin1, Charset::latin2, Charset::cyrillic,
                        Charset::greek, Charset::consoleUnion}) {
        const fontformats::ReadResult read = made(bytes, 16, set);
        ASSERT_EQ(read.error, "");
        const auto glyphs = fontformats::charsetGlyphs(set);
        ASSERT_EQ(read.font.glyphs.size(), glyphs.size());
        EXPECT_EQ(read.font.table, fontformats::Table::unicode);
        for (size_t g = 0; g < glyphs.size(); ++g) {
            std::vector<std::u32string> expected;
            for (char32_t c : glyphs[g]) expected.push_back(std::u32string(1, c));
            EXPECT_EQ(read.font.glyphs[g].characters, expected) << g;
            if (!glyphs[g].empty() && fontformats::isLineGraphics(glyphs[g][0])) {
                GlyphRows drawn;
                fontformats::lineGraphicsGlyph(glyphs[g][0], 16, drawn);
                EXPECT_EQ(read.font.glyphs[g].rows, drawn) << g;
            }
        }
    }
}

TEST(OutlineFonts, ACharacterTheFontLacksIsLeftBlankAndNamed) {
    // A font of the capitals alone: the rest of code page 437 is missing.
    const fontformats::ReadResult read = made(makeTinyTrueType(), 16);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("characters the font lacks, left blank: U+263A"),
              std::string::npos)
        << read.warnings[0];
    EXPECT_EQ(pixels(read.font.glyphs['a'].rows, 16), 0);
    EXPECT_GT(pixels(read.font.glyphs['A'].rows, 16), 0);
    EXPECT_EQ(read.font.glyphs['a'].characters, std::vector<std::u32string>{U"a"});
    // 26 capitals drawn, 48 line characters made, the space and NUL blank.
    const int missing = 256 - 26 - 48 - 3;
    EXPECT_EQ(read.warnings[0].substr(0, read.warnings[0].find(' ')), std::to_string(missing));
    EXPECT_NE(read.made.back().find("missing: " + std::to_string(missing)), std::string::npos);
}

TEST(OutlineFonts, BrokenOrHostileFontsAreRefusedWithAReason) {
    const std::vector<uint8_t> good = makeTinyTrueType();
    auto with = [](auto change) {
        TinyTrueType f;
        change(f);
        return makeTinyTrueType(f);
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> directoryCut(good.begin(), good.begin() + 20);
    std::vector<uint8_t> garbage = good;
    for (size_t i = 12 + 16 * 7; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"cut in its tables", cut, "cut short: its tables go past the end of the file"},
        {"cut in its directory", directoryCut, "cut short: its table directory"},
        {"no header", std::vector<uint8_t>(100, 'x'), "not a TrueType or OpenType font"},
        {"garbage tables", garbage, "not a font FreeType can read"},
        {"giant glyph", with([](TinyTrueType& f) {
             f.unitsPerEm = 16;
             f.xMin = -30000;
             f.xMax = 30000;
             f.yMin = -30000;
             f.yMax = 30000;
         }),
         "pixels large; its outlines are broken"},
    };
    for (const auto& k : cases) {
        const fontformats::ReadResult read = made(k.bytes, 16);
        EXPECT_NE(read.error, "") << k.what;
        EXPECT_NE(read.error.find(k.error), std::string::npos) << k.what << ": " << read.error;
        EXPECT_TRUE(read.font.glyphs.empty()) << k.what;
    }
    // The height is checked before anything of the file.
    EXPECT_NE(made(good, 7).error.find("8 to 32 rows high, not 7"), std::string::npos);
    EXPECT_NE(made(good, 0).error.find("give it (8 to 32 rows)"), std::string::npos);
    // An outline font is read, never written.
    std::vector<uint8_t> out;
    EXPECT_NE(fontformats::writeFont(fontformats::Format::outline, made(good, 16).font, {}, out),
              "");
    // Recognised by its content and its name.
    EXPECT_EQ(fontformats::formatFromContent(good), fontformats::Format::outline);
    int h;
    bool gz;
    for (const char* name : {"a.ttf", "B.OTF", "c.ttc"})
        EXPECT_EQ(fontformats::formatFromName(name, &h, &gz), fontformats::Format::outline);
}

}  // namespace
