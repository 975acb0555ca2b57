// The box-drawing, block and shade characters (U+2500-U+259F) drawn for a
// cell of 8 x N rather than taken from an outline font, whose lines would
// stop short of the cell's edges or miss its middle.
//
// Lines run through the middle column (3) and the middle row (N / 2) and
// reach the edges of the cell, so that a line meets the one of the next
// cell. A light line is one pixel wide, a heavy line three (the middle and
// its neighbours), a double line two lines with the middle between them. The
// horizontal lines reach the last column, which a VGA repeats in the ninth
// for the codes C0h-DFh, where code page 437 keeps the characters whose
// lines go on to the right.
#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr int middleColumn = 3;

enum Weight : uint8_t { none, light, heavy, doubled };

// The arms of a line character, the way each goes from the middle: up,
// right, down, left.
struct Arms {
    Weight up, right, down, left;
};

// U+2500-U+257F as their arms: 'l' light, 'h' heavy, 'd' double, '.' none,
// in the order up, right, down, left. The dashed lines (U+2504-U+250B,
// U+254C-U+254F), arcs (U+256D-U+2570) and diagonals (U+2571-U+2573) are
// drawn apart; their entries give the lines they follow.
constexpr char armsText[128][5] = {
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

constexpr Weight weightOf(char c) {
    return c == 'l' ? light : c == 'h' ? heavy : c == 'd' ? doubled : none;
}

Arms armsOf(char32_t c) {
    const char* t = armsText[c - 0x2500];
    return {weightOf(t[0]), weightOf(t[1]), weightOf(t[2]), weightOf(t[3])};
}

class Cell {
  public:
    Cell(int height, GlyphRows& rows) : height_(height), rows_(rows) { rows_ = {}; }
    void set(int x, int y) {
        if (x >= 0 && x < glyphWidth && y >= 0 && y < height_)
            rows_[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
    }
    void clear(int x, int y) {
        if (x >= 0 && x < glyphWidth && y >= 0 && y < height_)
            rows_[static_cast<size_t>(y)] &= static_cast<uint8_t>(~(0x80 >> x));
    }
    bool at(int x, int y) const { return rows_[static_cast<size_t>(y)] & (0x80 >> x); }
    // Columns x0 to x1 of rows y0 to y1, both ends included.
    void fill(int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y);
    }
    int height() const { return height_; }

  private:
    int height_;
    GlyphRows& rows_;
};

bool solid(Weight w) {
    return w == light || w == heavy;
}

// The arms drawn: each from the cell's edge to the middle, where it meets
// the others. A solid line stops at the far side of the widest solid line
// across it, so that corners close; the two lines of a double arm stop where
// they meet the lines across them, so that doubled corners and crossings
// leave the middle open.
void drawArms(Cell& cell, Arms a) {
    const int m = cell.height() / 2, c = middleColumn, last = cell.height() - 1;
    const int across = (a.up == heavy || a.down == heavy) ? 1 : 0;  // half-width of verticals
    const int along = (a.left == heavy || a.right == heavy) ? 1 : 0;
    const bool doubleAcross = a.left == doubled || a.right == doubled;
    const bool doubleAlong = a.up == doubled || a.down == doubled;
    // Solid horizontal arms.
    auto rowsOf = [&](Weight w, int* y0, int* y1) {
        *y0 = w == heavy ? m - 1 : m;
        *y1 = w == heavy ? m + 1 : m;
    };
    int y0, y1;
    if (solid(a.right)) {
        rowsOf(a.right, &y0, &y1);
        cell.fill(doubleAlong && a.left == none ? c + 1 : c - across, 7, y0, y1);
    }
    if (solid(a.left)) {
        rowsOf(a.left, &y0, &y1);
        cell.fill(0, doubleAlong && a.right == none ? c - 1 : c + across, y0, y1);
    }
    // Solid vertical arms.
    if (solid(a.up)) {
        const int x0 = a.up == heavy ? c - 1 : c, x1 = a.up == heavy ? c + 1 : c;
        cell.fill(x0, x1, 0, doubleAcross && a.down == none ? m - 1 : m + along);
    }
    if (solid(a.down)) {
        const int x0 = a.down == heavy ? c - 1 : c, x1 = a.down == heavy ? c + 1 : c;
        cell.fill(x0, x1, doubleAcross && a.up == none ? m + 1 : m - along, last);
    }
    // Double arms: where each of their two lines stops.
    auto stop = [](Weight near, Weight far, int meetNear, int meetFar, int middle) {
        if (near == doubled) return meetNear;
        if (near != none) return middle;
        if (far == doubled) return meetFar;
        return middle;
    };
    if (a.right == doubled) {
        cell.fill(stop(a.up, a.down, c + 1, c - 1, c), 7, m - 1, m - 1);
        cell.fill(stop(a.down, a.up, c + 1, c - 1, c), 7, m + 1, m + 1);
    }
    if (a.left == doubled) {
        cell.fill(0, stop(a.up, a.down, c - 1, c + 1, c), m - 1, m - 1);
        cell.fill(0, stop(a.down, a.up, c - 1, c + 1, c), m + 1, m + 1);
    }
    if (a.up == doubled) {
        cell.fill(c - 1, c - 1, 0, stop(a.left, a.right, m - 1, m + 1, m));
        cell.fill(c + 1, c + 1, 0, stop(a.right, a.left, m - 1, m + 1, m));
    }
    if (a.down == doubled) {
        cell.fill(c - 1, c - 1, stop(a.left, a.right, m + 1, m - 1, m), last);
        cell.fill(c + 1, c + 1, stop(a.right, a.left, m + 1, m - 1, m), last);
    }
}

// A dashed line: the solid line with gaps, `dashes` dashes to the cell,
// each ending in a gap of one pixel (three across the 8 columns: 2, 2 and
// 2 with the next cell's first). The gaps come every `step` pixels; where
// that would make more dashes than `dashes` (three in 8 rows, four in 10,
// 11 or 15) they are spread over the length instead.
void dash(Cell& cell, bool horizontal, int dashes) {
    const int length = horizontal ? glyphWidth : cell.height();
    const int step = length / dashes < 2 ? 2 : length / dashes;
    const bool spread = length / step > dashes;
    for (int i = 0; i < length; ++i) {
        const bool gap = horizontal && dashes == 3 ? i == 2 || i == 5
                         : spread                  ? (i + 1) * dashes % length < dashes
                                                   : (i + 1) % step == 0;
        if (!gap) continue;
        for (int j = 0; j < (horizontal ? cell.height() : glyphWidth); ++j)
            horizontal ? cell.clear(i, j) : cell.clear(j, i);
    }
}

// The lower `eighths` of the cell, or the left ones.
void lowerEighths(Cell& cell, int eighths) {
    const int rows = (cell.height() * eighths + 4) / 8;
    cell.fill(0, 7, cell.height() - rows, cell.height() - 1);
}

void blockElement(Cell& cell, char32_t c) {
    const int h = cell.height(), half = h / 2, last = h - 1;
    if (c == 0x2580) {
        cell.fill(0, 7, 0, half - 1);
    } else if (c >= 0x2581 && c <= 0x2588) {
        lowerEighths(cell, static_cast<int>(c - 0x2580));
    } else if (c >= 0x2589 && c <= 0x258F) {
        cell.fill(0, 7 - static_cast<int>(c - 0x2589) - 1, 0, last);
    } else if (c == 0x2590) {
        cell.fill(4, 7, 0, last);
    } else if (c >= 0x2591 && c <= 0x2593) {
        // Light shade: one pixel in four, the rows offset by two; medium: a
        // chequerboard; dark: the light shade's gaps. Periods of 4 across and 2
        // down, so that the pattern runs on into the next cell.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < glyphWidth; ++x) {
                const bool lightDot = x % 4 == (y % 2) * 2;
                const bool on = c == 0x2591 ? lightDot : c == 0x2592 ? (x + y) % 2 == 0 : !lightDot;
                if (on) cell.set(x, y);
            }
    } else if (c == 0x2594) {
        cell.fill(0, 7, 0, (h + 4) / 8 - 1);
    } else if (c == 0x2595) {
        cell.fill(7, 7, 0, last);
    } else {
        // The quadrants, U+2596-U+259F: upper left, upper right, lower left,
        // lower right, as bits 8, 4, 2, 1.
        constexpr uint8_t quadrants[10] = {0x2, 0x1, 0x8, 0xB, 0x9, 0xE, 0xD, 0x4, 0x6, 0x7};
        const uint8_t q = quadrants[c - 0x2596];
        if (q & 0x8) cell.fill(0, 3, 0, half - 1);
        if (q & 0x4) cell.fill(4, 7, 0, half - 1);
        if (q & 0x2) cell.fill(0, 3, half, last);
        if (q & 0x1) cell.fill(4, 7, half, last);
    }
}

}  // namespace

bool lineGraphicsGlyph(char32_t c, int height, GlyphRows& rows) {
    if (!isLineGraphics(c) || height < 1 || height > maxHeight) return false;
    Cell cell(height, rows);
    if (c >= 0x2580) {
        blockElement(cell, c);
        return true;
    }
    const int m = height / 2, mc = middleColumn;
    if (c >= 0x2571 && c <= 0x2573) {
        // Diagonals from corner to corner, the column stepping with the rows.
        for (int y = 0; y < height; ++y) {
            const int x = y * glyphWidth / height;
            if (c != 0x2571) cell.set(x, y);
            if (c != 0x2572) cell.set(7 - x, y);
        }
        return true;
    }
    drawArms(cell, armsOf(c));
    if (c >= 0x256D && c <= 0x2570) {
        // An arc: the corner's pixel taken away, its two arms then meeting
        // at a slant.
        cell.clear(mc, m);
    } else if (c >= 0x2504 && c <= 0x250B) {
        const int k = static_cast<int>(c - 0x2504);
        dash(cell, k % 4 < 2, k < 4 ? 3 : 4);
    } else if (c >= 0x254C && c <= 0x254F) {
        dash(cell, c < 0x254E, 2);
    }
    return true;
}

}  // namespace fontformats
