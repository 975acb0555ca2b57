// The editor's own font file: the 49-byte header, then 256 x H rows; H follows
// from the size by the editor's rule, so what the editor loads, this reads.
#include <cstdio>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"

namespace fontformats {

ReadResult readFontFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    // The programs' own reader, over the bytes in memory.
    FILE* file =
        bytes.empty() ? nullptr : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    const long height = file ? fontFileHeight(file) : 0;
    if (height < 1 || height > maxHeight) {
        if (file) fclose(file);
        result.error = "not a font file (" + std::to_string(bytes.size()) +
                       " bytes; 1 to 32 rows a glyph take " + std::to_string(fontFileBytes(1)) +
                       " to " + std::to_string(fontFileBytes(maxHeight + 1) - 1) + ")";
        return result;
    }
    result.font.height = static_cast<int>(height);
    result.font.glyphs.resize(glyphCount);
    const bool read = readFontFileGlyphs(
        file, static_cast<int16_t>(height),
        [](int c, void* glyphs) {
            return (*static_cast<std::vector<Glyph>*>(glyphs))[c].rows.data();
        },
        &result.font.glyphs);
    fclose(file);
    if (!read) {
        result.error = "could not be read to its end";
        return result;
    }
    result.info = {"font file", glyphWidth, static_cast<int>(height),
                   glyphCount,  false,      glyphCount};
    return result;
}

void writeFontFile(const Cp437Font& font, std::vector<uint8_t>& out) {
    out.assign(fontFileIdText, fontFileIdText + fontFileIdBytes);
    out.push_back(fontFileEndOfText);
    for (const GlyphRows& rows : font.glyphs)
        out.insert(out.end(), rows.begin(), rows.begin() + font.height);
}

}  // namespace fontformats
