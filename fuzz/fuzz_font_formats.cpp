// The readers of other tools' font formats. The first byte picks the format,
// the rest is the file. A file is refused with a reason or read into 1 to 32
// rows a glyph with nothing below them and a table within its bounds (no
// glyph with more characters than a glyph may have or one listed twice, no
// longer sequence, no more characters in all); a font read is written in
// the same format and read back unchanged. An XBIN's font is put back into
// the art: its own gives the same file, another one changes the font's
// bytes alone.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"

using fontformats::Format;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    constexpr Format formats[] = {Format::psf, Format::bdf,      Format::png,
                                  Format::raw, Format::fontFile, Format::xbin};
    const Format format = formats[data[0] % (sizeof formats / sizeof formats[0])];
    const std::span<const uint8_t> file(data + 1, size - 1);
    const fontformats::ReadResult read = fontformats::readFont(format, file, {});
    if (!read.error.empty()) return 0;
    const fontformats::Font& font = read.font;
    if (font.height < 1 || font.height > fontformats::maxHeight) abort();
    size_t characters = 0;
    for (const fontformats::Glyph& glyph : font.glyphs) {
        for (int r = font.height; r < fontformats::maxHeight; ++r)
            if (glyph.rows[r] != 0) abort();
        const auto& list = glyph.characters;
        if (list.size() > fontformats::mostCharactersPerGlyph) abort();
        characters += list.size();
        for (const std::u32string& c : list)
            if (c.empty() || c.size() > fontformats::longestSequence) abort();
        if (list.size() > 1) {
            std::vector<std::u32string> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) abort();
        }
    }
    if (characters > fontformats::mostTableCharacters) abort();
    // Written in the same format and read again: the same font, glyphs,
    // order and table (the formats of 256 slots through their view).
    std::vector<uint8_t> written;
    if (format == Format::xbin) {
        if (!fontformats::replaceXbinFont(file, font, written).empty() ||
            !std::equal(written.begin(), written.end(), file.begin(), file.end()))
            abort();
        fontformats::XbinLayout layout;
        if (!fontformats::xbinLayout(file, &layout).empty()) abort();
        fontformats::Font other = font;
        for (fontformats::Glyph& glyph : other.glyphs)
            for (int r = 0; r < font.height; ++r) glyph.rows[r] ^= 0x5A;
        if (!fontformats::replaceXbinFont(file, other, written).empty() ||
            written.size() != file.size())
            abort();
        for (size_t i = 0; i < file.size(); ++i) {
            const bool inFont = i >= layout.fontAt && i < layout.fontAt + layout.fontBytes;
            if ((written[i] != file[i]) != inFont) abort();
        }
        const fontformats::ReadResult again = fontformats::readFont(format, written, {});
        if (!again.error.empty() || !(again.font == other)) abort();
        return 0;
    }
    if (!fontformats::writeFont(format, font, {}, written).empty()) {
        // Only PSF refuses a font it read: none.
        abort();
    }
    const fontformats::ReadResult again = fontformats::readFont(format, written, {});
    if (!again.error.empty() || again.font.height != font.height) abort();
    fontformats::Font a = font, b = again.font;
    a.psfVersion = b.psfVersion = 0;
    if (format == Format::bdf) {
        // A BDF glyph listed for several characters in a row reads back as one.
        if (fontformats::cp437View(a, fontformats::Cp437Way::byCharacter).glyphs !=
            fontformats::cp437View(b, fontformats::Cp437Way::byCharacter).glyphs)
            abort();
        return 0;
    }
    if (!(a == b)) abort();
    // The other formats that keep everything keep this font too.
    for (Format other : {Format::psf, Format::png}) {
        if (!fontformats::writeFont(other, font, {}, written).empty()) abort();
        fontformats::ReadResult through = fontformats::readFont(other, written, {});
        if (!through.error.empty()) abort();
        fontformats::Font c = through.font;
        c.psfVersion = 0;
        c.registry = a.registry;
        for (size_t i = 0; i < c.glyphs.size() && i < a.glyphs.size(); ++i)
            c.glyphs[i].code = a.glyphs[i].code;
        if (c.glyphs.size() != a.glyphs.size()) abort();
        for (size_t i = 0; i < c.glyphs.size(); ++i)
            if (c.glyphs[i].rows != a.glyphs[i].rows) abort();
    }
    return 0;
}
