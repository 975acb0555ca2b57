/*
 * Works out the glyph height from a font file's size and reads the rows into places the caller
 * names. fontFileHeight comes first, as it leaves the file at the glyphs.
 */
#include "fontfile/font_file.h"

int16_t glyphHeightFromSize(int32_t size) {
    // The subtraction wraps in 32 bits rather than overflowing near the bottom of the range.
    const int32_t rest = static_cast<int32_t>(static_cast<uint32_t>(size) -
                                              static_cast<uint32_t>(fontFileHeaderBytes));
    // A size of 3633 gives 3584 / 256 = 14. Sizes from 0 to 48 give 0.
    return static_cast<int16_t>(rest / fontFileGlyphs);
}

long fontFileHeight(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = ftell(file);
    if (size < 0 || fseek(file, fontFileHeaderBytes, SEEK_SET) != 0) return -1;
    if (size >= fontFileBytes(largestFontFileHeight + 1))
        return (size - fontFileHeaderBytes) / fontFileGlyphs;
    return glyphHeightFromSize(static_cast<int32_t>(size));
}

bool readFontFileGlyphs(FILE* file, int16_t height, GlyphRowsAt rowsAt, void* context) {
    for (int c = 0; c < fontFileGlyphs; ++c) {
        uint8_t* rows = rowsAt(c, context);
        for (int16_t r = 0; r < height; ++r) {
            const int byte = fgetc(file);
            // Rows read before the end of the file stay stored.
            if (byte == EOF) return false;
            rows[r] = static_cast<uint8_t>(byte);
        }
    }
    return true;
}
