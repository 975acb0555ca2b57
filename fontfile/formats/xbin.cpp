// XBIN, the text-mode art format: an 11-byte header ("XBIN", 1Ah, width and
// height in characters, the font's rows a glyph, flags), then an optional
// palette of 16 RGB triplets, an optional font of 256 or 512 glyphs, and the
// image's character and attribute bytes, run-length packed or not. Only the
// font is taken from such a file; the art is checked whole so that a cut or
// damaged file is refused rather than half read, and is put back byte for
// byte when a font replaces the art's own.
#include <algorithm>

#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr uint8_t xbinId[5] = {'X', 'B', 'I', 'N', 0x1A};
constexpr size_t headerBytes = 11;
constexpr size_t paletteBytes = 48;
constexpr uint8_t flagPalette = 0x01;
constexpr uint8_t flagFont = 0x02;
constexpr uint8_t flagCompress = 0x04;
constexpr uint8_t flag512 = 0x10;

// The image's bytes from `at`: width x height character and attribute pairs,
// or runs of them: where they end (in `*end`), or an error when the file
// ends first.
std::string imageEnd(std::span<const uint8_t> b, size_t at, const XbinLayout& x, size_t* end) {
    const uint64_t cells = static_cast<uint64_t>(x.columns) * x.rows;
    const std::string shape = std::to_string(x.columns) + " x " + std::to_string(x.rows);
    if (!x.compressed) {
        if (b.size() - at < 2 * cells) {
            *end = at;
            return "XBIN image of " + shape +
                   " characters ends early: " + std::to_string(2 * cells) + " bytes declared, " +
                   std::to_string(b.size() - at) + " there";
        }
        *end = at + static_cast<size_t>(2 * cells);
        return "";
    }
    // Each run: a byte of its kind (bits 7-6) and its length less one (bits
    // 5-0), then the pairs, one character or one attribute for the run, or
    // one pair repeated. Every run takes at least two bytes, so the walk
    // stays within the file's length.
    uint64_t done = 0;
    while (done < cells) {
        if (at >= b.size()) break;
        const uint8_t kind = b[at] >> 6;
        const size_t count = (b[at] & 0x3F) + 1u;
        const size_t bytes = kind == 0 ? 2 * count : kind == 3 ? 2 : 1 + count;
        if (b.size() - at - 1 < bytes) break;
        at += 1 + bytes;
        done += count;
    }
    *end = at;
    if (done >= cells) return "";
    return "compressed XBIN image of " + shape + " characters ends early, after " +
           std::to_string(done) + " of them";
}

}  // namespace

std::string xbinLayout(std::span<const uint8_t> b, XbinLayout* x) {
    *x = {};
    if (b.size() > maxInputBytes) return "larger than 4 MB; no font is that large";
    if (b.size() < sizeof xbinId || !std::equal(xbinId, xbinId + sizeof xbinId, b.begin()))
        return "not an XBIN: it does not start with XBIN and 1Ah";
    if (b.size() < headerBytes) return "XBIN header ends early";
    x->columns = b[5] | b[6] << 8;
    x->rows = b[7] | b[8] << 8;
    x->fontHeight = b[9];
    const uint8_t flags = b[10];
    x->palette = flags & flagPalette;
    x->font = flags & flagFont;
    x->compressed = flags & flagCompress;
    x->glyphs = flags & flag512 ? 2 * glyphCount : glyphCount;
    size_t at = headerBytes;
    if (x->palette) {
        if (b.size() - at < paletteBytes) return "XBIN palette ends early";
        at += paletteBytes;
    }
    x->fontAt = at;
    if (x->font) {
        if (x->fontHeight < 1 || x->fontHeight > maxHeight)
            return "XBIN font of " + std::to_string(x->fontHeight) +
                   " rows a glyph; 1 to 32 can be used";
        x->fontBytes = static_cast<size_t>(x->glyphs) * x->fontHeight;
        if (b.size() - at < x->fontBytes)
            return "XBIN font of " + std::to_string(x->glyphs) + " glyphs of " +
                   std::to_string(x->fontHeight) +
                   " rows ends early: " + std::to_string(x->fontBytes) + " bytes declared, " +
                   std::to_string(b.size() - at) + " there";
        at += x->fontBytes;
    }
    // What follows the image (a SAUCE record, say) is left as it is.
    return imageEnd(b, at, *x, &x->imageEnd);
}

ReadResult readXbin(std::span<const uint8_t> bytes) {
    ReadResult result;
    XbinLayout x;
    result.error = xbinLayout(bytes, &x);
    result.info = {"XBIN", glyphWidth, x.fontHeight, x.font ? x.glyphs : 0, false, 0};
    if (!result.error.empty()) {
        result.shapeRefused = x.font && (x.fontHeight < 1 || x.fontHeight > maxHeight);
        return result;
    }
    if (!x.font) {
        result.error =
            "this XBIN has no font of its own (its font flag is not set): its art is shown in the "
            "display's font";
        return result;
    }
    Font& font = result.font;
    font.height = x.fontHeight;
    font.glyphs.resize(static_cast<size_t>(x.glyphs));
    for (size_t g = 0; g < font.glyphs.size(); ++g)
        for (int r = 0; r < x.fontHeight; ++r)
            font.glyphs[g].rows[r] = bytes[x.fontAt + g * x.fontHeight + r];
    result.info.cp437Provided = cp437View(font, Cp437Way::asStored).provided();
    return result;
}

std::string replaceXbinFont(std::span<const uint8_t> art, const Font& font,
                            std::vector<uint8_t>& out) {
    XbinLayout x;
    std::string error = xbinLayout(art, &x);
    if (!error.empty()) return error;
    if (!x.font) return "has no font of its own to replace";
    if (font.height != x.fontHeight || font.glyphs.size() != static_cast<size_t>(x.glyphs))
        return "the font is not of the art's glyph count and height";
    out.assign(art.begin(), art.end());
    for (size_t g = 0; g < font.glyphs.size(); ++g)
        for (int r = 0; r < x.fontHeight; ++r)
            out[x.fontAt + g * x.fontHeight + r] = font.glyphs[g].rows[r];
    return "";
}

}  // namespace fontformats
