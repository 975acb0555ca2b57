// The editor's own font file: the 49-byte header, then 256 x H rows; H follows
// from the size by the editor's rule, so what the editor loads, this reads.
#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"

namespace fontformats {

ReadResult readFontFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    const int height = bytes.size() > static_cast<size_t>(INT32_MAX)
                           ? 0
                           : glyphHeightFromSize(static_cast<int32_t>(bytes.size()));
    if (bytes.size() < static_cast<size_t>(fontFileBytes(1)) || height < 1 || height > maxHeight) {
        result.error = "not a font file (" + std::to_string(bytes.size()) +
                       " bytes; 1 to 32 rows a glyph take " + std::to_string(fontFileBytes(1)) +
                       " to " + std::to_string(fontFileBytes(maxHeight + 1) - 1) + ")";
        return result;
    }
    result.font.height = height;
    result.font.glyphs.resize(glyphCount);
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < height; ++r)
            result.font.glyphs[c].rows[r] = bytes[fontFileHeaderBytes + c * height + r];
    result.info = {"font file", glyphWidth, height, glyphCount, false, glyphCount};
    return result;
}

void writeFontFile(const Cp437Font& font, std::vector<uint8_t>& out) {
    out.assign(fontFileIdText, fontFileIdText + fontFileIdBytes);
    out.push_back(fontFileEndOfText);
    for (const GlyphRows& rows : font.glyphs)
        out.insert(out.end(), rows.begin(), rows.begin() + font.height);
}

}  // namespace fontformats
