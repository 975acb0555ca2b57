// Outline fonts made into text-mode fonts: the line and block characters
// drawn for the cell, the character sets, and the fit of the system's own
// outline fonts (DejaVu Sans Mono, Liberation Mono) into the cell, checked
// against FreeType's own rendering of their glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "fontfile/formats/font.h"
#include "tests/fontfile/support/tiny_truetype.h"

namespace {

using fontformats::Charset;
using fontformats::GlyphRows;

// --- line and block characters ---------------------------------------------

// U+2500-U+257F's arms, up, right, down, left ('l' light or single, 'h'
// heavy, 'd' double), as the characters' Unicode names give them.
constexpr char namedArms[128][5] = {
    ".l.l", ".h.h", "l.l.", "h.h.", ".l.l", ".h.h", "l.l.", "h.h.",  // 2500
    ".l.l", ".h.h", "l.l.", "h.h.", ".ll.", ".hl.", ".lh.", ".hh.",  // 2508
    "..ll", "..lh", "..hl", "..hh", "ll..", "lh..", "hl..", "hh..",  // 2510
    "l..l", "l..h", "h..l", "h..h", "lll.", "lhl.", "hll.", "llh.",  // 2518
    "hlh.", "hhl.", "lhh.", "hhh.", "l.ll", "l.lh", "h.ll", "l.hl",  // 2520
    "h.hl", "h.lh", "l.hh", "h.hh", ".lll", ".llh", ".hll", ".hlh",  // 2528
    ".lhl", ".lhh", ".hhl", ".hhh", "ll.l", "ll.h", "lh.l", "lh.h",  // 2530
    "hl.l", "hl.h", "hh.l", "hh.h", "llll", "lllh", "lhll", "lhlh",  // 2538
    "hlll", "llhl", "hlhl", "hllh", "hhll", "llhh", "lhhl", "hhlh",  // 2540
    "lhhh", "hlhh", "hhhl", "hhhh", ".l.l", ".h.h", "l.l.", "h.h.",  // 2548
    ".d.d", "d.d.", ".dl.", ".ld.", ".dd.", "..ld", "..dl", "..dd",  // 2550
    "ld..", "dl..", "dd..", "l..d", "d..l", "d..d", "ldl.", "dld.",  // 2558
    "ddd.", "l.ld", "d.dl", "d.dd", ".dld", ".ldl", ".ddd", "ld.d",  // 2560
    "dl.l", "dd.d", "ldld", "dldl", "dddd", ".ll.", "..ll", "l..l",  // 2568
    "ll..", "....", "....", "....", "...l", "l...", ".l..", "..l.",  // 2570
    "...h", "h...", ".h..", "..h.", ".h.l", "l.h.", ".l.h", "h.l.",  // 2578
};

bool dashed(char32_t c) {
    return (c >= 0x2504 && c <= 0x250B) || (c >= 0x254C && c <= 0x254F);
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
    switch (weight) {
        case 'l':
            return horizontal ? 0x2500 : 0x2502;
        case 'h':
            return horizontal ? 0x2501 : 0x2503;
        default:
            return horizontal ? 0x2550 : 0x2551;
    }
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
    for (int height : {8, 9, 14, 16, 19, 32}) {
        const int m = height / 2, mc = 3;
        for (char32_t c = 0x2500; c < 0x2580; ++c) {
            if (dashed(c) || (c >= 0x2571 && c <= 0x2573)) continue;
            const char* arms = namedArms[c - 0x2500];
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
            char what[32];
            std::snprintf(what, sizeof what, "U+%04X at height %d", static_cast<unsigned>(c),
                          height);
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

TEST(LineGraphics, DashesArcsAndDiagonalsFollowTheirLines) {
    for (int height : {8, 14, 16, 32}) {
        // A dashed line is its solid line with gaps.
        for (char32_t c : {0x2504, 0x2505, 0x2506, 0x2507, 0x2508, 0x2509, 0x250A, 0x250B, 0x254C,
                           0x254D, 0x254E, 0x254F}) {
            const int k = c < 0x254C ? static_cast<int>(c - 0x2504) % 4 : (c - 0x254C);
            const char32_t solid = 0x2500 + static_cast<char32_t>(k);
            const GlyphRows dash = glyph(c, height), line = glyph(solid, height);
            int set = 0, full = 0;
            for (int y = 0; y < height; ++y) {
                EXPECT_EQ(dash[y] & ~line[y], 0) << +c;
                set += __builtin_popcount(dash[y]);
                full += __builtin_popcount(line[y]);
            }
            EXPECT_GT(set, 0);
            EXPECT_LT(set, full) << +c;
        }
        // Diagonals run corner to corner.
        const GlyphRows rising = glyph(0x2571, height), falling = glyph(0x2572, height);
        EXPECT_TRUE((rising[0] & 0x01) && (rising[height - 1] & 0x80));
        EXPECT_TRUE((falling[0] & 0x80) && (falling[height - 1] & 0x01));
        EXPECT_EQ(glyph(0x2573, height), [&] {
            GlyphRows both = rising;
            for (int y = 0; y < height; ++y) both[y] |= falling[y];
            return both;
        }());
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

int pixelSizeOf(const fontformats::ReadResult& read) {
    std::smatch m;
    std::regex size(" at ([0-9]+) pixels");
    EXPECT_FALSE(read.made.empty());
    if (read.made.empty() || !std::regex_search(read.made[0], m, size)) return 0;
    return std::stoi(m[1]);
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
            const int size = pixelSizeOf(read);
            ASSERT_GT(size, 0);
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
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
            // The descender goes below the capitals' baseline; at the heights
            // where the width does not set the size first, the letters fill
            // the cell from its top to its bottom but for a row.
            EXPECT_GT(descenderBottom, capitalBottom) << path << " at height " << height;
            if (height <= 16) {
                EXPECT_LE(top, 1) << path << " at height " << height;
                EXPECT_GE(bottom, height - 2) << path << " at height " << height;
            }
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
