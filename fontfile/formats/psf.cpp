// The Linux console's PSF fonts, version 1 and 2, with or without a Unicode
// table, gzipped or not. Glyphs are written 8 pixels wide, one byte a row.
#include <algorithm>

#include "fontfile/formats/cp437.h"
#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr uint8_t psf1Magic[2] = {0x36, 0x04};
constexpr uint8_t psf1Mode512 = 0x01;
constexpr uint8_t psf1ModeHasTable = 0x02;
constexpr uint8_t psf1ModeHasSequences = 0x04;
constexpr uint16_t psf1Separator = 0xFFFF;
constexpr uint16_t psf1SequenceStart = 0xFFFE;

constexpr uint8_t psf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t psf2HeaderBytes = 32;
constexpr uint32_t psf2HasTable = 0x01;
constexpr uint8_t psf2Separator = 0xFF;
constexpr uint8_t psf2SequenceStart = 0xFE;
// No console font has more glyphs than this; a header that says more lies.
constexpr uint32_t mostGlyphs = 65536;

uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putUtf8(std::vector<uint8_t>& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
        out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
        out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xF0 | (c >> 18)));
        out.push_back(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
}

// One UTF-8 character at b[*at]; false on a malformed one (then *at moves past one byte).
bool takeUtf8(std::span<const uint8_t> b, size_t* at, char32_t* c) {
    const uint8_t lead = b[*at];
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || *at + extra >= b.size()) {
        ++*at;
        return false;
    }
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = b[*at + i];
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return false;
        }
        value = value << 6 | (next & 0x3F);
    }
    *at += extra + 1;
    *c = value;
    return true;
}

// The characters each glyph of the table stands for; sequences of several
// characters (a letter with combining marks) are passed over.
struct Glyphs {
    std::span<const uint8_t> rows;  // count x height bytes
    uint32_t count = 0;
    int height = 0;
    std::vector<std::vector<char32_t>> characters;  // empty without a table
};

GlyphRows rowsOf(const Glyphs& g, uint32_t glyph) {
    GlyphRows rows{};
    for (int r = 0; r < g.height; ++r) rows[r] = g.rows[glyph * g.height + r];
    return rows;
}

void takeGlyphs(const Glyphs& g, ReadResult& result) {
    result.font.height = g.height;
    if (g.characters.empty()) {
        for (uint32_t c = 0; c < glyphCount && c < g.count; ++c) result.font.glyphs[c] = rowsOf(g, c);
        result.info.cp437Provided = static_cast<int>(std::min<uint32_t>(g.count, glyphCount));
        return;
    }
    Cp437Placement placement(result.font);
    for (uint32_t glyph = 0; glyph < g.count; ++glyph)
        for (char32_t c : g.characters[glyph]) placement.offer(c, rowsOf(g, glyph));
    result.info.cp437Provided = placement.provided();
    warnAboutMissing(placement, result);
}

bool goodHeight(int height, ReadResult& result) {
    if (height >= 1 && height <= maxHeight) return true;
    result.error = "glyphs of " + std::to_string(height) + " rows; 1 to 32 can be used";
    result.shapeRefused = true;
    return false;
}

void readPsf1(std::span<const uint8_t> b, ReadResult& result) {
    if (b.size() < 4) {
        result.error = "PSF header ends early";
        return;
    }
    const uint8_t mode = b[2];
    Glyphs g;
    g.height = b[3];
    g.count = mode & psf1Mode512 ? 512 : 256;
    result.info = {"PSF1", glyphWidth, g.height, static_cast<int>(g.count),
                   (mode & (psf1ModeHasTable | psf1ModeHasSequences)) != 0, 0};
    if (!goodHeight(g.height, result)) return;
    const size_t glyphBytes = static_cast<size_t>(g.count) * g.height;
    if (b.size() - 4 < glyphBytes) {
        result.error = "PSF glyphs end early";
        return;
    }
    g.rows = b.subspan(4, glyphBytes);
    if (result.info.unicodeTable) {
        g.characters.resize(g.count);
        size_t at = 4 + glyphBytes;
        for (uint32_t glyph = 0; glyph < g.count; ++glyph) {
            bool inSequence = false;
            for (;;) {
                if (at + 2 > b.size()) {
                    result.error = "PSF Unicode table ends early";
                    return;
                }
                const uint16_t v = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
                at += 2;
                if (v == psf1Separator) break;
                if (v == psf1SequenceStart) inSequence = true;
                else if (!inSequence) g.characters[glyph].push_back(v);
            }
        }
    }
    takeGlyphs(g, result);
}

void readPsf2(std::span<const uint8_t> b, ReadResult& result) {
    if (b.size() < psf2HeaderBytes) {
        result.error = "PSF header ends early";
        return;
    }
    const uint32_t headerBytes = le32(b, 8), flags = le32(b, 12), count = le32(b, 16),
                   glyphBytes = le32(b, 20), height = le32(b, 24), width = le32(b, 28);
    result.info = {"PSF2", static_cast<int>(std::min<uint32_t>(width, 1u << 30)),
                   static_cast<int>(std::min<uint32_t>(height, 1u << 30)),
                   static_cast<int>(std::min(count, mostGlyphs + 1)), (flags & psf2HasTable) != 0,
                   0};
    if (width != glyphWidth) {
        result.error = "glyphs are " + std::to_string(width) + " pixels wide; only 8 can be used";
        result.shapeRefused = true;
        return;
    }
    if (!goodHeight(static_cast<int>(std::min<uint32_t>(height, 1u << 30)), result)) return;
    if (glyphBytes != height || count == 0 || count > mostGlyphs || headerBytes < psf2HeaderBytes ||
        headerBytes > b.size()) {
        result.error = "PSF header does not fit its glyphs (" + std::to_string(count) + " of " +
                       std::to_string(glyphBytes) + " bytes)";
        return;
    }
    const size_t allGlyphBytes = static_cast<size_t>(count) * glyphBytes;
    if (b.size() - headerBytes < allGlyphBytes) {
        result.error = "PSF glyphs end early";
        return;
    }
    Glyphs g;
    g.height = static_cast<int>(height);
    g.count = count;
    g.rows = b.subspan(headerBytes, allGlyphBytes);
    if (result.info.unicodeTable) {
        g.characters.resize(count);
        size_t at = headerBytes + allGlyphBytes;
        for (uint32_t glyph = 0; glyph < count; ++glyph) {
            bool inSequence = false;
            for (;;) {
                if (at >= b.size()) {
                    result.error = "PSF Unicode table ends early";
                    return;
                }
                if (b[at] == psf2Separator) {
                    ++at;
                    break;
                }
                if (b[at] == psf2SequenceStart) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                char32_t c;
                if (takeUtf8(b, &at, &c) && !inSequence) g.characters[glyph].push_back(c);
            }
        }
    }
    takeGlyphs(g, result);
}

// Each code's own character, then its equivalents.
std::vector<char32_t> charactersOf(int code) {
    std::vector<char32_t> list{cp437ToUnicode[code]};
    for (size_t i = 0; i < cp437EquivalentCount; ++i)
        if (cp437Equivalents[i].code == code) list.push_back(cp437Equivalents[i].character);
    return list;
}

}  // namespace

ReadResult readPsf(std::span<const uint8_t> bytes) {
    ReadResult result;
    std::vector<uint8_t> unpacked;
    if (isGzip(bytes)) {
        result.error = gunzip(bytes, unpacked);
        if (!result.error.empty()) return result;
        bytes = unpacked;
    }
    if (bytes.size() >= 2 && bytes[0] == psf1Magic[0] && bytes[1] == psf1Magic[1])
        readPsf1(bytes, result);
    else if (bytes.size() >= 4 && std::equal(psf2Magic, psf2Magic + 4, bytes.begin()))
        readPsf2(bytes, result);
    else
        result.error = "not a PSF font";
    return result;
}

void writePsf(const Font& font, bool psf1, std::vector<uint8_t>& out) {
    out.clear();
    if (psf1) {
        out.insert(out.end(), psf1Magic, psf1Magic + 2);
        out.push_back(psf1ModeHasTable);
        out.push_back(static_cast<uint8_t>(font.height));
    } else {
        out.insert(out.end(), psf2Magic, psf2Magic + 4);
        for (uint32_t v : {0u, psf2HeaderBytes, psf2HasTable, static_cast<uint32_t>(glyphCount),
                           static_cast<uint32_t>(font.height), static_cast<uint32_t>(font.height),
                           static_cast<uint32_t>(glyphWidth)})
            put32(out, v);
    }
    for (const GlyphRows& rows : font.glyphs)
        out.insert(out.end(), rows.begin(), rows.begin() + font.height);
    for (int code = 0; code < glyphCount; ++code) {
        for (char32_t c : charactersOf(code)) {
            if (psf1) {
                out.push_back(static_cast<uint8_t>(c));
                out.push_back(static_cast<uint8_t>(c >> 8));
            } else {
                putUtf8(out, c);
            }
        }
        if (psf1) {
            out.push_back(0xFF);
            out.push_back(0xFF);
        } else {
            out.push_back(psf2Separator);
        }
    }
}

}  // namespace fontformats
