// The readers of other tools' font formats. The first byte picks the format,
// the rest is the file. A file is refused with a reason or read into 1 to 32
// rows a glyph with nothing below them; a font read is written in the same
// format and read back unchanged.
#include <stdint.h>
#include <stdlib.h>

#include <span>
#include <vector>

#include "fontfile/formats/font.h"

using fontformats::Format;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    constexpr Format formats[] = {Format::psf, Format::bdf, Format::png, Format::raw,
                                  Format::fontFile};
    const Format format = formats[data[0] % (sizeof formats / sizeof formats[0])];
    const std::span<const uint8_t> file(data + 1, size - 1);
    const fontformats::ReadResult read = fontformats::readFont(format, file, {});
    if (!read.error.empty()) return 0;
    const fontformats::Font& font = read.font;
    if (font.height < 1 || font.height > fontformats::maxHeight) abort();
    for (const fontformats::GlyphRows& rows : font.glyphs)
        for (int r = font.height; r < fontformats::maxHeight; ++r)
            if (rows[r] != 0) abort();
    std::vector<uint8_t> written;
    if (!fontformats::writeFont(format, font, {}, written).empty()) abort();
    const fontformats::ReadResult again = fontformats::readFont(format, written, {});
    if (!again.error.empty() || again.font.height != font.height || again.font.glyphs != font.glyphs)
        abort();
    return 0;
}
