// Fonts of other tools' formats, for the editor's load and the loader:
// recognised by their first bytes and read through the converter's readers.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "fontfile/formats/font.h"
#include "platform/files.h"

namespace {

using fontformats::Format;

// Reads at most `limit` bytes of the open file; false on a read error or
// when the file holds more than that.
bool readAll(FILE* file, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > limit) return false;
    }
    return !ferror(file);
}

}  // namespace

ForeignFontRead readForeignFont(const char* name, uint8_t* rows, int rowsPerGlyph, int maxHeight,
                                int16_t* height) {
    *height = 0;
    FILE* file = openFileForReading(name);
    if (file == nullptr) return foreignFontNone;
    uint8_t start[16];
    const size_t startBytes = fread(start, 1, sizeof start, file);
    std::optional<Format> format = fontformats::formatFromContent({start, startBytes});
    if (!format) {
        fclose(file);
        return foreignFontNone;
    }
    std::vector<uint8_t> bytes;
    const bool whole =
        fseek(file, 0, SEEK_SET) == 0 && readAll(file, fontformats::maxInputBytes, bytes);
    fclose(file);
    if (!whole) return foreignFontUnusable;
    if (fontformats::isGzip(bytes)) {
        // Only a gzipped console font counts; any other gzip content is left
        // to the caller, as a file of its own format would be.
        std::vector<uint8_t> inner;
        if (!fontformats::gunzip(bytes, inner).empty()) return foreignFontNone;
        std::optional<Format> innerFormat = fontformats::formatFromContent(inner);
        if (innerFormat != Format::psf || fontformats::isGzip(inner)) return foreignFontNone;
        bytes.swap(inner);
    }
    const fontformats::ReadResult read = fontformats::readFont(*format, bytes, {});
    if (read.info.width == fontformats::glyphWidth && read.info.height > 0 &&
        read.info.height <= INT16_MAX)
        *height = static_cast<int16_t>(read.info.height);
    if (!read.error.empty() || read.font.height < 1 || read.font.height > maxHeight ||
        maxHeight > rowsPerGlyph)
        return foreignFontUnusable;
    for (int c = 0; c < fontformats::glyphCount; ++c)
        for (int r = 0; r < rowsPerGlyph; ++r)
            rows[c * rowsPerGlyph + r] = r < read.font.height ? read.font.glyphs[c][r] : 0;
    *height = static_cast<int16_t>(read.font.height);
    return foreignFontRead;
}
