// The making of a text-mode font from an outline font: bytes 0 to 2 pick
// the height (8 to 32), the character set and an override of the pixel size
// or the baseline; the rest is the TrueType or OpenType file. A file is
// refused with a reason and no glyphs, or made into the set's glyphs, each
// with the set's characters, nothing below the height, and the line and
// block characters as drawn for the cell.
#include <stdint.h>
#include <stdlib.h>

#include <span>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"

using fontformats::Charset;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    constexpr Charset sets[] = {Charset::cp437,    Charset::latin1, Charset::latin2,
                                Charset::cyrillic, Charset::greek,  Charset::consoleUnion};
    fontformats::ReadOptions options;
    options.height = 8 + data[0] % 25;
    options.charset = sets[data[1] % 6];
    if (data[2] & 0x80) options.pixelSize = 4 + (data[2] & 0x7F) % 93;
    if (data[2] & 0x40) options.baseline = 1 + data[2] % options.height;
    const std::span<const uint8_t> file(data + 3, size - 3);
    const fontformats::ReadResult read =
        fontformats::readFont(fontformats::Format::outline, file, options);
    if (!read.error.empty()) {
        if (!read.font.glyphs.empty()) abort();
        return 0;
    }
    const auto glyphs = fontformats::charsetGlyphs(options.charset);
    const fontformats::Font& font = read.font;
    if (font.height != options.height || font.glyphs.size() != glyphs.size()) abort();
    for (size_t g = 0; g < glyphs.size(); ++g) {
        const fontformats::Glyph& glyph = font.glyphs[g];
        for (int r = font.height; r < fontformats::maxHeight; ++r)
            if (glyph.rows[r] != 0) abort();
        if (glyph.characters.size() != glyphs[g].size()) abort();
        for (size_t i = 0; i < glyphs[g].size(); ++i)
            if (glyph.characters[i] != std::u32string(1, glyphs[g][i])) abort();
        fontformats::GlyphRows drawn;
        if (!glyphs[g].empty() &&
            fontformats::lineGraphicsGlyph(glyphs[g][0], font.height, drawn) && drawn != glyph.rows)
            abort();
    }
    return 0;
}
