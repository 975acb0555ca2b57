// A TrueType or OpenType font made into a text-mode font of 8 x N: the
// glyphs of a character set rasterised by FreeType in monochrome with the
// font's hinting, at the pixel size and baseline that fit the font's letters
// into the cell, each centred in the 8 columns by its advance; the line and
// block characters drawn for the cell instead (line_graphics.cpp).
//
// The file is checked before FreeType sees it (its size, its table
// directory), FreeType works within a memory budget of its own, and every
// face and bitmap it gives is checked against what a cell can need, so that
// a broken or hostile file ends in a message and nothing else.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

// What FreeType may take while reading one font: far more than any real
// font needs for a few hundred small glyphs.
constexpr size_t freetypeBudget = 256 * 1024 * 1024;
// Bounds of the faces taken: the glyph count an sfnt can hold, the units of
// the em square that the formats allow.
constexpr long mostFaceGlyphs = 65535;
constexpr int fewestUnitsPerEm = 16, mostUnitsPerEm = 16384;
// No glyph of a character set at a cell's pixel sizes is larger than this;
// a bitmap that is comes from a broken outline.
constexpr unsigned mostBitmapSide = 4 * maxOutlinePixels;

struct Budget {
    size_t used = 0;
};

// FreeType's allocator, counting what it holds: each block carries its size
// in front.
void* budgetAlloc(FT_Memory memory, long size) {
    Budget* b = static_cast<Budget*>(memory->user);
    if (size <= 0 || static_cast<size_t>(size) > freetypeBudget - b->used) return nullptr;
    auto* block = static_cast<size_t*>(std::malloc(sizeof(size_t) * 2 + static_cast<size_t>(size)));
    if (block == nullptr) return nullptr;
    block[0] = static_cast<size_t>(size);
    b->used += static_cast<size_t>(size);
    return block + 2;
}

void budgetFree(FT_Memory memory, void* at) {
    if (at == nullptr) return;
    auto* block = static_cast<size_t*>(at) - 2;
    static_cast<Budget*>(memory->user)->used -= block[0];
    std::free(block);
}

void* budgetRealloc(FT_Memory memory, long, long newSize, void* at) {
    if (at == nullptr) return budgetAlloc(memory, newSize);
    Budget* b = static_cast<Budget*>(memory->user);
    auto* block = static_cast<size_t*>(at) - 2;
    const size_t old = block[0];
    if (newSize <= 0 || static_cast<size_t>(newSize) > freetypeBudget - (b->used - old))
        return nullptr;
    auto* moved = static_cast<size_t*>(
        std::realloc(block, sizeof(size_t) * 2 + static_cast<size_t>(newSize)));
    if (moved == nullptr) return nullptr;
    moved[0] = static_cast<size_t>(newSize);
    b->used = b->used - old + static_cast<size_t>(newSize);
    return moved + 2;
}

uint32_t be32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

uint16_t be16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

bool sfntTag(uint32_t tag) {
    return tag == 0x00010000 || tag == 0x74727565 /* true */ || tag == 0x4F54544F /* OTTO */;
}

// The sfnt header at `at` and its table directory: every table within the
// file.
std::string checkDirectory(std::span<const uint8_t> b, size_t at) {
    if (at > b.size() || b.size() - at < 12 || !sfntTag(be32(b, at)))
        return "not a TrueType or OpenType font (no font header where it should be)";
    const size_t tables = be16(b, at + 4);
    if (tables == 0 || b.size() - at - 12 < 16 * tables)
        return "cut short: its table directory goes past the end of the file";
    for (size_t t = 0; t < tables; ++t) {
        const size_t entry = at + 12 + 16 * t;
        const uint64_t offset = be32(b, entry + 8), length = be32(b, entry + 12);
        if (offset + length > b.size())
            return "cut short: its tables go past the end of the file (" +
                   std::to_string(b.size()) + " bytes)";
    }
    return "";
}

std::string checkFile(std::span<const uint8_t> b) {
    if (b.size() > maxOutlineBytes) return "larger than 32 MB; no outline font is taken that large";
    if (b.size() >= 12 && be32(b, 0) == 0x74746366 /* ttcf */) {
        // A collection: its first font is taken.
        if (be32(b, 8) == 0 || b.size() < 16) return "a font collection without fonts";
        return checkDirectory(b, be32(b, 12));
    }
    return checkDirectory(b, 0);
}

std::string freetypeError(const char* what, FT_Error error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(error));
    const char* text = FT_Error_String(error);
    return std::string(what) + " (FreeType: " + (text ? text : code) + ")";
}

// FreeType's library and one face, released together.
class Face {
  public:
    Face() {
        memory_.user = &budget_;
        memory_.alloc = budgetAlloc;
        memory_.free = budgetFree;
        memory_.realloc = budgetRealloc;
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_Library(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    std::string open(std::span<const uint8_t> bytes) {
        if (FT_Error e = FT_New_Library(&memory_, &library_))
            return freetypeError("FreeType could not start", e);
        FT_Add_Default_Modules(library_);
        if (FT_Error e = FT_New_Memory_Face(library_, bytes.data(),
                                            static_cast<FT_Long>(bytes.size()), 0, &face_)) {
            face_ = nullptr;
            return freetypeError("not a font FreeType can read", e);
        }
        if (!FT_IS_SCALABLE(face_)) return "has no outlines (a bitmap font in an sfnt)";
        if (face_->num_glyphs <= 0 || face_->num_glyphs > mostFaceGlyphs)
            return "says it has " + std::to_string(face_->num_glyphs) +
                   " glyphs; a font has 1 to 65535";
        if (face_->units_per_EM < fewestUnitsPerEm || face_->units_per_EM > mostUnitsPerEm)
            return "has " + std::to_string(face_->units_per_EM) +
                   " units to the em; fonts have 16 to 16384";
        if (face_->ascender <= face_->descender) return "has an ascent no higher than its descent";
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0)
            return "has no Unicode character map";
        return "";
    }

    FT_Face face() const { return face_; }

  private:
    Budget budget_;
    FT_MemoryRec_ memory_{};
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// One glyph rasterised: its set pixels relative to the pen on the baseline
// (x to the right, y up), and its advance in whole pixels.
struct Raster {
    int left = 0, top = 0;  // of the bitmap's first column and row
    int width = 0, rows = 0;
    int advance = 0;
    std::vector<uint8_t> pixels;  // width x rows, 1 for set
    bool at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] != 0; }
};

std::string rasterise(FT_Face face, unsigned index, Raster& out) {
    if (FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
        return freetypeError("a glyph of it cannot be drawn", e);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width > mostBitmapSide || bitmap.rows > mostBitmapSide)
        return "a glyph of it is drawn " + std::to_string(bitmap.width) + " x " +
               std::to_string(bitmap.rows) + " pixels large; its outlines are broken";
    // Rows from the top (a positive pitch), each holding its pixels.
    const unsigned pitch = bitmap.pitch > 0 ? static_cast<unsigned>(bitmap.pitch) : 0;
    if (bitmap.width > 0 && bitmap.rows > 0 &&
        (bitmap.buffer == nullptr ||
         (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && pitch < (bitmap.width + 7) / 8) ||
         (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && pitch < bitmap.width) ||
         (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)))
        return "a glyph of it is drawn in a form that cannot be used";
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    if (std::abs(out.left) > static_cast<int>(mostBitmapSide) ||
        std::abs(out.top) > static_cast<int>(mostBitmapSide))
        return "a glyph of it lies far outside its place; its outlines are broken";
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (out.advance < 0 || out.advance > static_cast<int>(mostBitmapSide)) out.advance = 0;
    out.pixels.assign(static_cast<size_t>(out.width * out.rows), 0);
    for (int y = 0; y < out.rows; ++y) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? (row[x / 8] >> (7 - x % 8)) & 1
                                : row[x] >= 128;
            out.pixels[static_cast<size_t>(y * out.width + x)] = on;
        }
    }
    return "";
}

// The letters and digits whose capitals and descenders must lie inside the
// cell: ASCII's, and the Latin, Greek and Cyrillic letters of the set.
bool fitsTheCell(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x386 && c <= 0x3CE) ||
           (c >= 0x400 && c <= 0x4FF);
}

// Characters that show nothing: no glyph is missing for them.
bool showsNothing(char32_t c) {
    return c == 0 || c == 0x20 || c == 0xA0 || c == 0xAD || c == 0x3000;
}

struct Extent {
    int top = -1000, bottom = 1000;  // the highest row above the baseline, the lowest
    int widest = 0;                  // the widest advance
    std::vector<int> advances;
};

std::string measure(FT_Face face, const std::vector<unsigned>& indexes, Extent& e) {
    Raster r;
    for (unsigned index : indexes) {
        if (std::string error = rasterise(face, index, r); !error.empty()) return error;
        e.advances.push_back(r.advance);
        if (r.rows == 0) continue;
        e.top = std::max(e.top, r.top);
        e.bottom = std::min(e.bottom, r.top - r.rows);
    }
    return "";
}

// The face set to `across` by `high` pixels to the em and the glyphs
// measured at that size into a fresh `e`.
std::string measureAt(FT_Face face, int across, int high, const std::vector<unsigned>& indexes,
                      Extent& e) {
    if (FT_Error error =
            FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(across), static_cast<FT_UInt>(high)))
        return freetypeError("cannot be set to a pixel size", error);
    e = {};
    return measure(face, indexes, e);
}

int median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The glyph placed in the cell: centred in the 8 columns by its advance (a
// glyph whose ink the advance does not hold moved to hold it where it fits),
// the pen on the baseline `baseline` rows from the top. True when some of
// it falls outside the cell.
bool place(const Raster& r, int height, int baseline, GlyphRows& rows) {
    rows = {};
    if (r.rows == 0) return false;
    int x0 = (glyphWidth - r.advance) / 2 + r.left;
    if (r.width <= glyphWidth)
        x0 = std::clamp(x0, 0, glyphWidth - r.width);
    else
        x0 = (glyphWidth - r.width) / 2;
    bool cut = false;
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.width; ++x) {
            if (!r.at(x, y)) continue;
            const int cx = x0 + x, cy = baseline - r.top + y;
            if (cx < 0 || cx >= glyphWidth || cy < 0 || cy >= height) {
                cut = true;
                continue;
            }
            rows[static_cast<size_t>(cy)] |= static_cast<uint8_t>(0x80 >> cx);
        }
    return cut;
}

std::string codeText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    std::string out = text;
    if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) {
        out += ' ';
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace

bool isOutlineFont(std::span<const uint8_t> bytes) {
    if (bytes.size() < 6) return false;
    // A collection's tag, or a font's with a table count that a font has
    // (so that rows of glyphs that happen to start as 00 01 00 00 are not one).
    if (be32(bytes, 0) == 0x74746366) return true;
    const uint16_t tables = be16(bytes, 4);
    return sfntTag(be32(bytes, 0)) && tables >= 1 && tables <= 64;
}

ReadResult readOutline(std::span<const uint8_t> bytes, const ReadOptions& options) {
    ReadResult result;
    FontInfo& info = result.info;
    info.format = "outline font";
    const int height = options.height;
    info.height = height;
    if (std::string error = checkFile(bytes); !error.empty()) {
        result.error = error;
        return result;
    }
    Face face;
    if (std::string error = face.open(bytes); !error.empty()) {
        result.error = error;
        return result;
    }
    // The file is checked whole before the height, so that a program can
    // know it takes the file before it asks for one.
    if (height < minOutlineHeight || height > maxHeight) {
        result.error = height == 0 ? "an outline font is made into glyphs of a height: give it "
                                     "(8 to 32 rows)"
                                   : "glyphs of an outline font are made 8 to 32 rows high, not " +
                                         std::to_string(height);
        result.shapeRefused = true;
        return result;
    }
    FT_Face f = face.face();
    const std::string family = f->family_name ? f->family_name : "";
    const std::string style = f->style_name ? f->style_name : "";
    info.format = be32(bytes, 0) == 0x4F54544F   ? "OpenType font"
                  : be32(bytes, 0) == 0x74746366 ? "TrueType collection, its first font"
                                                 : "TrueType font";

    // The set's glyphs, and which of them the font draws.
    const std::vector<std::vector<char32_t>> set = charsetGlyphs(options.charset);
    std::vector<unsigned> index(set.size(), 0);
    std::vector<unsigned> fitting;
    for (size_t g = 0; g < set.size(); ++g) {
        if (set[g].empty() || isLineGraphics(set[g][0])) continue;
        index[g] = FT_Get_Char_Index(f, set[g][0]);
        if (index[g] >= static_cast<unsigned>(f->num_glyphs)) index[g] = 0;
        if (index[g] && fitsTheCell(set[g][0])) fitting.push_back(index[g]);
    }

    // The size is found for each axis: the rows, the largest at which the
    // letters' ink fits the cell's height, from the size at which the font's
    // ascent and descent fill it down; the columns, the largest at which the
    // letters' usual advance fits the 8 columns. So the letters fill the
    // cell's height as its width allows, a tall cell with tall letters.
    const double emLines = static_cast<double>(f->ascender - f->descender) / f->units_per_EM;
    int high = options.pixelSize, across = options.pixelSize;
    Extent extent;
    const auto measured = [&](int x, int y) { return measureAt(f, x, y, fitting, extent); };
    const auto inkFits = [&] { return extent.top - extent.bottom <= height; };
    if (high == 0) {
        const int start =
            std::clamp(static_cast<int>(height / emLines) + 2, minOutlinePixels, maxOutlinePixels);
        for (high = start; high > minOutlinePixels; --high) {
            if (std::string error = measured(high, high); !error.empty()) {
                result.error = error;
                return result;
            }
            if (inkFits()) break;
        }
        for (across = std::min(2 * high, maxOutlinePixels); across > minOutlinePixels; --across) {
            if (std::string error = measured(across, high); !error.empty()) {
                result.error = error;
                return result;
            }
            if (median(extent.advances) <= glyphWidth) break;
        }
        // Hinting at the final width can move the ink a row: the rows give way.
        for (; high > minOutlinePixels; --high) {
            if (std::string error = measured(across, high); !error.empty()) {
                result.error = error;
                return result;
            }
            if (inkFits()) break;
        }
    }
    if (std::string error = measured(across, high); !error.empty()) {
        result.error = error;
        return result;
    }
    // The baseline: the font's ascent and descent centred in the cell, then
    // moved where that would cut a letter's top or its descender.
    int baseline = options.baseline;
    if (baseline == 0) {
        const int ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
        const int descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
        baseline = ascent + (height - ascent - descent) / 2;
        if (extent.top > -1000) {
            baseline = std::min(baseline, height + extent.bottom);
            baseline = std::max(baseline, extent.top);
        }
        baseline = std::clamp(baseline, 1, height);
    }

    Font& font = result.font;
    font.height = height;
    font.table = Table::unicode;
    font.glyphs.resize(set.size());
    std::vector<char32_t> missing;
    int drawn = 0, made = 0, cut = 0;
    Raster r;
    for (size_t g = 0; g < set.size(); ++g) {
        Glyph& glyph = font.glyphs[g];
        for (char32_t c : set[g]) glyph.characters.push_back(std::u32string(1, c));
        if (set[g].empty()) continue;
        const char32_t c = set[g][0];
        if (lineGraphicsGlyph(c, height, glyph.rows)) {
            ++made;
            continue;
        }
        if (index[g] == 0) {
            if (!showsNothing(c)) missing.push_back(c);
            continue;
        }
        if (std::string error = rasterise(f, index[g], r); !error.empty()) {
            // Nothing of a font that cannot be made whole.
            result.font = {};
            result.error = error;
            return result;
        }
        if (place(r, height, baseline, glyph.rows)) ++cut;
        ++drawn;
    }

    info.glyphCount = static_cast<long>(font.glyphs.size());
    info.unicodeTable = true;
    info.cp437Provided = cp437View(font, Cp437Way::asStored).provided();
    const std::string name = family + (style.empty() ? "" : " " + style);
    const std::string size = across == high ? std::to_string(high)
                                            : std::to_string(across) + " x " + std::to_string(high);
    result.made.push_back("made from: " + name + " at " + size + " pixels, baseline under row " +
                          std::to_string(baseline - 1) + " (rows 0 to " +
                          std::to_string(height - 1) + ")");
    result.made.push_back(std::string("character set: ") + charsetName(options.charset) + ", " +
                          std::to_string(set.size()) + " glyphs: " + std::to_string(drawn) +
                          " drawn from the font, " + std::to_string(made) +
                          " line and block characters made for the cell");
    if (cut)
        result.made.push_back("past the cell's edges, cut: " + std::to_string(cut) +
                              (cut == 1 ? " glyph" : " glyphs"));
    std::string missingText;
    for (char32_t c : missing) missingText += (missingText.empty() ? "" : ", ") + codeText(c);
    result.made.push_back("missing: " + std::to_string(missing.size()) +
                          (missing.empty() ? "" : " (" + missingText + ")"));
    if (!missing.empty())
        result.warnings.push_back(std::to_string(missing.size()) +
                                  (missing.size() == 1 ? " character" : " characters") +
                                  " the font lacks, left blank: " + missingText);
    return result;
}

}  // namespace fontformats
