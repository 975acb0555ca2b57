// Raw glyph rows as ROM images and DOS programs hold them: 256 or 512
// glyphs of H bytes, glyph after glyph, no header.
#include "fontfile/formats/font.h"

namespace fontformats {

ReadResult readRaw(std::span<const uint8_t> bytes, int height, int count) {
    ReadResult result;
    const size_t size = bytes.size();
    if (count != 0 && count != glyphCount && count != 2 * glyphCount) {
        result.error = "raw rows hold 256 or 512 glyphs, not " + std::to_string(count);
        return result;
    }
    if (height == 0) {
        // Without a height, 256 glyphs (or the count asked for) fill the file.
        const size_t glyphs = count ? static_cast<size_t>(count) : glyphCount;
        if (size % glyphs != 0 || size / glyphs < 1 || size / glyphs > maxHeight) {
            result.error = "raw glyph rows must be " + std::to_string(glyphs) +
                           " x H bytes for H of 1 to 32, not " + std::to_string(size) +
                           " bytes (--height takes the first glyphs of H rows)";
            return result;
        }
        height = static_cast<int>(size / glyphs);
    } else if (height < 1 || height > maxHeight) {
        result.error = "raw glyphs of " + std::to_string(height) + " rows; 1 to 32 can be used";
        return result;
    } else if (size < static_cast<size_t>(count ? count : glyphCount) * height) {
        result.error = std::to_string(size) + " bytes are fewer than " +
                       std::to_string(count ? count : glyphCount) + " glyphs of " +
                       std::to_string(height) + " rows";
        return result;
    }
    // With the height known, a file of 512 glyphs or more holds 512.
    if (count == 0)
        count = size >= static_cast<size_t>(2 * glyphCount) * height ? 2 * glyphCount : glyphCount;
    result.font.height = height;
    result.font.glyphs.resize(count);
    for (int c = 0; c < count; ++c)
        for (int r = 0; r < height; ++r)
            result.font.glyphs[c].rows[r] = bytes[static_cast<size_t>(c) * height + r];
    const size_t used = static_cast<size_t>(count) * height;
    result.info = {"raw", glyphWidth, height, count, false, glyphCount};
    if (size > used)
        result.warnings.push_back("only the first " + std::to_string(used) + " of " +
                                  std::to_string(size) + " bytes are used");
    return result;
}

void writeRaw(const Font& font, std::vector<uint8_t>& out) {
    out.clear();
    for (const Glyph& glyph : font.glyphs)
        out.insert(out.end(), glyph.rows.begin(), glyph.rows.begin() + font.height);
}

}  // namespace fontformats
