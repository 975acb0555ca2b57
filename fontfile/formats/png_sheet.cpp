// A PNG sheet of the glyphs: 16 cells across of 8 x H pixels, glyph g at
// column g mod 16 and row g div 16, lit pixels white on black; 16 rows of
// cells for 256 glyphs, 32 for 512. Read from any colour type: a pixel is lit
// when it is brighter than half, its cover counted.
//
// What the pixels cannot say (the glyph count, the Unicode table) goes into a
// compressed text chunk of its own, "Glymora font": a line "glyphs N", a line
// "table unicode" or "table none" where the font has such, then a line for
// each glyph with characters, "G U+0041 U+00C1 U+0041+0301" (a sequence
// joins its characters with '+'). An image editor may drop the chunk; the
// sheet then reads as 256 glyphs (or 512 by its shape) in code page 437 order.
#include <png.h>
#include <zlib.h>

#include <charconv>
#include <cstring>

#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr int cellsAcross = 16;
constexpr int sheetWidth = cellsAcross * glyphWidth;
constexpr char chunkKeyword[] = "Glymora font";
// The tallest sheet read or written: 8192 glyphs of 32 rows (512 rows of cells).
constexpr uint32_t tallestSheet = 512 * maxHeight;
// No table of a font that fits the input limit unpacks to more than this.
constexpr size_t largestChunkText = 8 * 1024 * 1024;

uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The text of the sheet's own zTXt chunk, if it has one.
bool findChunkText(std::span<const uint8_t> png, std::string* text) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(&png[at]);
        if (length > png.size() - at - 12) return false;
        const uint8_t* type = &png[at + 4];
        const uint8_t* data = &png[at + 8];
        if (std::memcmp(type, "zTXt", 4) == 0 && length > sizeof chunkKeyword &&
            std::memcmp(data, chunkKeyword, sizeof chunkKeyword) == 0 &&
            data[sizeof chunkKeyword] == 0) {
            const size_t head = sizeof chunkKeyword + 1;
            z_stream z{};
            if (inflateInit(&z) != Z_OK) return false;
            z.next_in = const_cast<Bytef*>(data + head);
            z.avail_in = static_cast<uInt>(length - head);
            char chunk[16384];
            int status = Z_OK;
            text->clear();
            while (status == Z_OK) {
                z.next_out = reinterpret_cast<Bytef*>(chunk);
                z.avail_out = sizeof chunk;
                status = inflate(&z, Z_NO_FLUSH);
                text->append(chunk, sizeof chunk - z.avail_out);
                if (text->size() > largestChunkText) status = Z_DATA_ERROR;
            }
            inflateEnd(&z);
            return status == Z_STREAM_END;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return false;
        at += 12 + length;
    }
    return false;
}

struct ChunkFacts {
    int glyphs = 0;
    Table table = Table::cp437;
    std::vector<std::pair<size_t, std::vector<std::u32string>>> characters;
};

bool hexNumber(std::string_view word, unsigned long* value) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value, 16);
    return error == std::errc() && end == word.data() + word.size() && *value <= 0x10FFFF;
}

// False when the text is not this program's chunk, or (with `tableError` set)
// when its table is past a bound.
bool parseChunk(std::string_view text, ChunkFacts* facts, std::string* tableError) {
    TableReader table;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        if (line.substr(0, 7) == "glyphs ") {
            unsigned long n = 0;
            auto [stop, error] = std::from_chars(line.data() + 7, line.data() + line.size(), n);
            if (error != std::errc() || n < 1 || n > mostGlyphs) return false;
            facts->glyphs = static_cast<int>(n);
        } else if (line == "table unicode") {
            facts->table = Table::unicode;
        } else if (line == "table none") {
            facts->table = Table::none;
        } else {
            size_t space = line.find(' ');
            unsigned long glyph = 0;
            auto [stop, error] =
                std::from_chars(line.data(), line.data() + std::min(space, line.size()), glyph);
            if (error != std::errc() || glyph >= mostGlyphs) return false;
            std::vector<std::u32string> list;
            table.startGlyph(glyph, &list);
            while (space != std::string_view::npos) {
                line = line.substr(space + 1);
                space = line.find(' ');
                std::string_view word = line.substr(0, space);
                if (word.substr(0, 2) != "U+") return false;
                word.remove_prefix(2);
                std::u32string character;
                for (;;) {
                    const size_t plus = word.find('+');
                    unsigned long value = 0;
                    if (!hexNumber(word.substr(0, plus), &value)) return false;
                    character += static_cast<char32_t>(value);
                    if (!TableReader::sequenceFits(character, tableError)) return false;
                    if (plus == std::string_view::npos) break;
                    word.remove_prefix(plus + 1);
                }
                if (!table.add(std::move(character), tableError)) return false;
            }
            facts->characters.emplace_back(glyph, std::move(list));
        }
    }
    return facts->glyphs > 0;
}

std::string chunkText(const Font& font) {
    std::string text = "glyphs " + std::to_string(font.glyphs.size()) + "\n";
    if (font.table == Table::unicode) text += "table unicode\n";
    if (font.table == Table::none) text += "table none\n";
    if (font.table != Table::unicode) return text;
    char hex[16];
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        if (font.glyphs[i].characters.empty()) continue;
        text += std::to_string(i);
        for (const std::u32string& c : font.glyphs[i].characters) {
            text += " U";
            for (char32_t u : c) {
                std::snprintf(hex, sizeof hex, "+%04X", static_cast<unsigned>(u));
                text += hex;
            }
        }
        text += "\n";
    }
    return text;
}

// The chunk, put in just before IEND of a PNG that libpng wrote.
std::string addChunk(std::vector<uint8_t>& png, const std::string& text) {
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(text.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return "cannot pack the sheet's table";
    packed.resize(packedSize);
    std::vector<uint8_t> chunk;
    putBe32(chunk, static_cast<uint32_t>(sizeof chunkKeyword + 1 + packed.size()));
    const size_t typeAt = chunk.size();
    chunk.insert(chunk.end(), {'z', 'T', 'X', 't'});
    chunk.insert(chunk.end(), chunkKeyword, chunkKeyword + sizeof chunkKeyword);  // with its zero
    chunk.push_back(0);  // compression method: deflate
    chunk.insert(chunk.end(), packed.begin(), packed.end());
    putBe32(chunk, static_cast<uint32_t>(
                       crc32(0, chunk.data() + typeAt, static_cast<uInt>(chunk.size() - typeAt))));
    constexpr size_t iendBytes = 12;
    if (png.size() < 8 + iendBytes) return "cannot make the PNG";
    png.insert(png.end() - iendBytes, chunk.begin(), chunk.end());
    return "";
}

// The sheet as libpng is given it: only the chunks that make the picture
// (a text or profile chunk is never unpacked by libpng), after checking
// that the picture has a sheet's width and at most the tallest sheet's
// height, and that its compressed rows unpack to no more than such a
// picture holds; so that a small file cannot make libpng unpack gigabytes.
bool sheetOnly(std::span<const uint8_t> png, std::vector<uint8_t>* out, std::string* error) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 + 25 || std::memcmp(png.data(), signature, 8) != 0 ||
        std::memcmp(&png[12], "IHDR", 4) != 0 || be32(&png[8]) != 13) {
        *error = "not a readable PNG (no PNG header)";
        return false;
    }
    const uint32_t width = be32(&png[16]), height = be32(&png[20]);
    if (width != sheetWidth || height < 1 || height > tallestSheet) {
        *error =
            "a sheet is 128 pixels wide and 16 x H high for H of 1 to 32 (16 x 16 cells of 8 x H), "
            "not " +
            std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    static const char* const kept[] = {"IHDR", "PLTE", "tRNS", "gAMA", "cHRM",
                                       "sRGB", "sBIT", "IDAT", "IEND"};
    out->assign(png.begin(), png.begin() + 8);
    std::vector<uint8_t> rows;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(&png[at]);
        if (length > png.size() - at - 12) break;
        const char* type = reinterpret_cast<const char*>(&png[at + 4]);
        for (const char* k : kept)
            if (std::memcmp(type, k, 4) == 0) {
                out->insert(out->end(), png.begin() + at, png.begin() + at + 12 + length);
                if (std::memcmp(type, "IDAT", 4) == 0)
                    rows.insert(rows.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
            }
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    // At most 8 bytes a pixel and a filter byte a row, twice over for the
    // seven passes of an interlaced picture.
    const size_t most = 2 * static_cast<size_t>(height) * (1 + 8 * static_cast<size_t>(width));
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    std::vector<uint8_t> unpacked(65536);
    size_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= most) {
        z.next_out = unpacked.data();
        z.avail_out = static_cast<uInt>(unpacked.size());
        status = inflate(&z, Z_NO_FLUSH);
        total += unpacked.size() - z.avail_out;
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)) break;
    }
    inflateEnd(&z);
    if (total > most) {
        *error = "the PNG's pixels unpack to more than a " + std::to_string(width) + " x " +
                 std::to_string(height) + " picture holds";
        return false;
    }
    return true;
}

}  // namespace

ReadResult readPng(std::span<const uint8_t> bytes, int glyphCountAsked) {
    ReadResult result;
    std::vector<uint8_t> sheet;
    if (!sheetOnly(bytes, &sheet, &result.error)) return result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, sheet.data(), sheet.size())) {
        result.error = std::string("not a readable PNG (") + image.message + ")";
        return result;
    }
    ChunkFacts facts;
    std::string text;
    const bool chunk = findChunkText(bytes, &text) && parseChunk(text, &facts, &result.error);
    if (!result.error.empty()) {
        png_image_free(&image);
        return result;
    }
    const unsigned width = image.width, height = image.height;
    // The glyph count: the chunk's, the one asked for, else 256 (or 512 when
    // the sheet is too tall for 256).
    int count = chunk ? facts.glyphs : glyphCountAsked;
    if (count == 0)
        count = height % cellsAcross == 0 && height / cellsAcross <= maxHeight ? glyphCount
                                                                               : 2 * glyphCount;
    const unsigned cellRows = static_cast<unsigned>((count + cellsAcross - 1) / cellsAcross);
    const bool shaped = width == sheetWidth && height % cellRows == 0 && height / cellRows >= 1 &&
                        height / cellRows <= maxHeight;
    if (!shaped) {
        png_image_free(&image);
        result.error = "a sheet of " + std::to_string(count) + " glyphs is 128 pixels wide and " +
                       std::to_string(cellRows) + " x H high for H of 1 to 32 (16 x " +
                       std::to_string(cellRows) + " cells of 8 x H), not " + std::to_string(width) +
                       " x " + std::to_string(height);
        return result;
    }
    // Grey with alpha: a pixel's light is its grey weighed by its cover.
    image.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        result.error = std::string("the PNG is damaged (") + image.message + ")";
        png_image_free(&image);
        return result;
    }
    const int h = static_cast<int>(height / cellRows);
    Font& font = result.font;
    font.height = h;
    font.glyphs.resize(count);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(y * width + x) * 2];
            if (p[0] * p[1] <= 255 * 255 / 2) continue;
            const int glyph = static_cast<int>(y / h * cellsAcross + x / glyphWidth);
            if (glyph >= count) continue;
            font.glyphs[glyph].rows[y % h] |= static_cast<uint8_t>(0x80 >> (x % glyphWidth));
        }
    }
    if (chunk) {
        font.table = facts.table;
        if (font.table == Table::unicode)
            for (auto& [glyph, list] : facts.characters)
                if (glyph < font.glyphs.size()) font.glyphs[glyph].characters = std::move(list);
    }
    result.info = {"PNG sheet", glyphWidth, h, count, font.table == Table::unicode, 0};
    result.info.cp437Provided = cp437View(font, Cp437Way::asStored).provided();
    return result;
}

std::string writePng(const Font& font, std::vector<uint8_t>& out) {
    const int h = font.height;
    const int count = static_cast<int>(font.glyphs.size());
    const int cellRows = (count + cellsAcross - 1) / cellsAcross;
    if (static_cast<uint32_t>(cellRows * h) > tallestSheet)
        return "a sheet holds at most " + std::to_string(tallestSheet / h * cellsAcross) +
               " glyphs of " + std::to_string(h) + " rows, not " + std::to_string(count);
    std::vector<uint8_t> pixels(static_cast<size_t>(sheetWidth) * cellRows * h);
    for (int glyph = 0; glyph < count; ++glyph) {
        const int left = glyph % cellsAcross * glyphWidth, top = glyph / cellsAcross * h;
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < glyphWidth; ++x)
                if (font.glyphs[glyph].rows[r] & (0x80 >> x))
                    pixels[static_cast<size_t>(top + r) * sheetWidth + left + x] = 0xFF;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = sheetWidth;
    image.height = static_cast<png_uint_32>(cellRows * h);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        return std::string("cannot make the PNG (") + image.message + ")";
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        out.clear();
        return std::string("cannot make the PNG (") + image.message + ")";
    }
    out.resize(size);
    // A sheet of 256 glyphs in code page 437 order needs no chunk: its shape says it all.
    if (font.table == Table::cp437 && count == glyphCount) return "";
    return addChunk(out, chunkText(font));
}

}  // namespace fontformats
