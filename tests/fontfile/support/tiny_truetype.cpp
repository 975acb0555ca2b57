/*
 * Builds a complete TrueType font in memory from a handful of metrics. Each table is filled field
 * by field through a big-endian byte buffer and kept in a map under its tag. Once all of them
 * exist, the directory is written from their sizes and their bytes follow it. The glyph count and
 * the rectangle's box feed several tables, which have to agree.
 */
#include "tests/fontfile/support/tiny_truetype.h"

#include <map>
#include <string>

namespace {

class Bytes {
  public:
    // Keeps the low 16 bits, high byte first, so negative values come out in two's complement:
    // -200 becomes FF 38.
    void u16(int v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(static_cast<int>(v >> 16));
        u16(static_cast<int>(v & 0xFFFF));
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
    std::vector<uint8_t> b;
};

}  // namespace

std::vector<uint8_t> makeTinyTrueType(const TinyTrueType& f) {
    // Glyph 0 is empty; each character has a glyph of its own, the rectangle.
    const int characters = static_cast<int>(f.last - f.first) + 1;
    const int glyphs = 1 + characters;
    std::map<std::string, std::vector<uint8_t>> tables;
    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);
    head.u32(0x5F0F3CF5);
    head.u16(0);
    head.u16(f.unitsPerEm);
    head.zeros(16);
    head.u16(f.xMin);
    head.u16(f.yMin);
    head.u16(f.xMax);
    head.u16(f.yMax);
    head.u16(0);
    head.u16(8);
    head.u16(2);
    head.u16(0);  // short loca
    head.u16(0);
    tables["head"] = head.b;

    Bytes hhea;
    hhea.u32(0x00010000);
    hhea.u16(f.ascender);
    hhea.u16(f.descender);
    hhea.u16(0);
    hhea.u16(f.advance);
    hhea.u16(f.xMin);
    hhea.u16(f.advance - f.xMax);
    hhea.u16(f.xMax);
    hhea.u16(1);
    hhea.u16(0);
    hhea.u16(0);
    hhea.zeros(8);
    hhea.u16(0);
    hhea.u16(glyphs);
    tables["hhea"] = hhea.b;

    Bytes maxp;
    maxp.u32(0x00010000);
    // Only this count can be falsified; hhea, hmtx and loca keep the real one, so a claimed count
    // contradicts them.
    maxp.u16(f.glyphCountClaimed ? f.glyphCountClaimed : glyphs);
    maxp.u16(4);
    maxp.u16(1);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    maxp.zeros(16);
    tables["maxp"] = maxp.b;

    Bytes hmtx;
    for (int g = 0; g < glyphs; ++g) {
        hmtx.u16(f.advance);
        hmtx.u16(g ? f.xMin : 0);
    }
    tables["hmtx"] = hmtx.b;

    Bytes rectangle;
    rectangle.u16(1);
    rectangle.u16(f.xMin);
    rectangle.u16(f.yMin);
    rectangle.u16(f.xMax);
    rectangle.u16(f.yMax);
    rectangle.u16(3);
    rectangle.u16(0);
    // 0x01 marks a point on the curve with both deltas stored as 16-bit words.
    for (int i = 0; i < 4; ++i) rectangle.b.push_back(0x01);
    const int w = f.xMax - f.xMin, h = f.yMax - f.yMin;
    // Deltas from the previous point: by default the corners run (100,0), (100,700), (500,700),
    // (500,0).
    for (int dx : {f.xMin, 0, w, 0}) rectangle.u16(dx);
    for (int dy : {f.yMin, h, 0, -h}) rectangle.u16(dy);
    if (rectangle.b.size() % 2) rectangle.b.push_back(0);
    Bytes glyf, loca;
    loca.u16(0);
    for (int g = 1; g < glyphs; ++g) {
        // Short offsets count 2-byte units. Glyph 1 also starts at 0, which makes glyph 0 empty;
        // at 34 bytes a rectangle, glyph 2 starts at 17.
        loca.u16(static_cast<int>(glyf.b.size() / 2));
        glyf.b.insert(glyf.b.end(), rectangle.b.begin(), rectangle.b.end());
    }
    loca.u16(static_cast<int>(glyf.b.size() / 2));
    tables["glyf"] = glyf.b;
    tables["loca"] = loca.b;

    // A format 4 map: first to last onto glyphs 1 on.
    Bytes cmap;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(1);
    cmap.u32(12);
    cmap.u16(4);
    cmap.u16(16 + 2 * 8);
    cmap.u16(0);
    cmap.u16(4);  // two segments
    cmap.u16(4);
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(static_cast<int>(f.last));
    cmap.u16(0xFFFF);
    cmap.u16(0);
    cmap.u16(static_cast<int>(f.first));
    cmap.u16(0xFFFF);
    // Added to the character modulo 65536: for 'A' the delta is -64, and 65 - 64 gives glyph 1.
    // The closing segment's delta of 1 takes 0xFFFF to glyph 0.
    cmap.u16(1 - static_cast<int>(f.first));
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(0);
    tables["cmap"] = cmap.b;

    Bytes file;
    file.u32(0x00010000);
    file.u16(static_cast<int>(tables.size()));
    file.u16(64);
    file.u16(2);
    file.u16(static_cast<int>(tables.size()) * 16 - 64);
    uint32_t offset = 12 + 16 * static_cast<uint32_t>(tables.size());
    // The map iterates in tag order, as the directory requires.
    for (const auto& [tag, data] : tables) {
        for (char c : tag) file.b.push_back(static_cast<uint8_t>(c));
        file.u32(0);
        file.u32(offset);
        file.u32(static_cast<uint32_t>(data.size()));
        // Rounds up to 4 exactly as the padding below does, or later offsets would miss their
        // tables.
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        file.b.insert(file.b.end(), data.begin(), data.end());
        file.zeros((4 - data.size() % 4) % 4);
    }
    return file.b;
}
