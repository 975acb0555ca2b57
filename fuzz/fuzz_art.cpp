// The readers of the user's own files for the preview: text, ANSI art and
// XBIN art. The first byte picks the name (.ans or .txt), the rest is the
// file. A file is refused with a reason or read into lines within the
// bounds: no more lines, columns or cells than may be shown, every line
// within the width, art's codes single bytes, text's characters Unicode.
#include <stdint.h>
#include <stdlib.h>

#include <span>

#include "fontfile/formats/art.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::span<const uint8_t> file(data + 1, size - 1);
    const fontformats::ArtRead read = fontformats::readArt(file, data[0] & 1 ? "f.ans" : "f.txt");
    if (!read.error.empty()) return 0;
    const fontformats::Art& art = read.art;
    if (art.columns < 1 || art.columns > fontformats::mostArtColumns) abort();
    if (art.lines.size() > static_cast<size_t>(fontformats::mostArtLines)) abort();
    const bool text =
        art.kind == fontformats::ArtKind::text || art.kind == fontformats::ArtKind::utf8Text;
    size_t cells = 0;
    for (const auto& line : art.lines) {
        if (line.size() > static_cast<size_t>(art.columns)) abort();
        cells += line.size();
        for (const fontformats::ArtCell& cell : line) {
            if (text && (cell.code > 0x10FFFF || cell.attribute != 0)) abort();
            if (!text && cell.code > 0xFF) abort();
        }
    }
    if (cells > fontformats::mostArtCells) abort();
    if (art.kind != fontformats::ArtKind::xbin && (art.palette || art.glyphs512)) abort();
    for (uint8_t c : art.colours)
        if (c > 63) abort();
    return 0;
}
