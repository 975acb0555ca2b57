// Raw glyph rows as ROM images and DOS programs hold them: 256 x H bytes,
// glyph after glyph, no header.
#include "fontfile/formats/font.h"

namespace fontformats {

ReadResult readRaw(std::span<const uint8_t> bytes, int height) {
    ReadResult result;
    const size_t size = bytes.size();
    if (height == 0) {
        if (size % glyphCount != 0 || size / glyphCount < 1 || size / glyphCount > maxHeight) {
            result.error = "raw glyph rows must be 256 x H bytes for H of 1 to 32, not " +
                           std::to_string(size) + " bytes (--height takes the first 256 x H)";
            return result;
        }
        height = static_cast<int>(size / glyphCount);
    } else if (height < 1 || height > maxHeight) {
        result.error = "raw glyphs of " + std::to_string(height) + " rows; 1 to 32 can be used";
        return result;
    } else if (size < static_cast<size_t>(glyphCount) * height) {
        result.error = std::to_string(size) + " bytes are fewer than 256 glyphs of " +
                       std::to_string(height) + " rows";
        return result;
    }
    result.font.height = height;
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < height; ++r) result.font.glyphs[c][r] = bytes[c * height + r];
    const size_t used = static_cast<size_t>(glyphCount) * height;
    result.info = {"raw", glyphWidth, height, static_cast<int>(size / height), false, glyphCount};
    if (size > used)
        result.warnings.push_back("only the first " + std::to_string(used) + " of " +
                                  std::to_string(size) + " bytes are used");
    return result;
}

void writeRaw(const Font& font, std::vector<uint8_t>& out) {
    out.clear();
    for (const GlyphRows& rows : font.glyphs) out.insert(out.end(), rows.begin(), rows.begin() + font.height);
}

}  // namespace fontformats
