// Console fonts read by the project's own PSF reader (the format library).
#include "tools/romfontgen/psf_font.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fontfile/formats/font.h"
#include "platform/host/files/whole_file.h"

namespace romfontgen {
namespace {

// Fonts here are a few kilobytes; anything near this is not a console font.
constexpr size_t kMaxFileSize = 16u << 20;

// The file whole, unpacked when it is gzip-compressed.
bool readWholeFile(const char* path, std::vector<uint8_t>& data, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    const host::Failure failed = host::readWholeFile(file, kMaxFileSize, &data);
    std::fclose(file);
    if (failed) {
        error = host::stoppedAtLimit(data, kMaxFileSize)
                    ? std::string(path) + ": too large for a console font"
                    : std::string("cannot read ") + path + ": " + failed->reason;
        return false;
    }
    if (!fontformats::isGzip(data)) return true;
    std::vector<uint8_t> unpacked;
    const std::string why = fontformats::gunzip(data, unpacked);
    if (!why.empty()) {
        error = std::string("cannot read ") + path + ": " + why;
        return false;
    }
    data.swap(unpacked);
    return true;
}

}  // namespace

bool readPsfFont(const char* path, PsfFont& font, std::string& error) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, error)) return false;
    const fontformats::ReadResult read = fontformats::readFont(fontformats::Format::psf, data, {});
    font = PsfFont{};
    if (read.shapeRefused) {
        // The shape alone is refused: the caller names it.
        font.width = static_cast<int>(read.info.width);
        font.height = static_cast<int>(read.info.height);
        return true;
    }
    if (!read.error.empty()) {
        error = std::string(path) + ": " + read.error;
        return false;
    }
    font.glyphCount = static_cast<int>(read.font.glyphs.size());
    font.width = fontformats::glyphWidth;
    font.height = read.font.height;
    font.bytesPerRow = 1;
    font.hasUnicodeTable = read.font.table == fontformats::Table::unicode;
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        const fontformats::Glyph& g = read.font.glyphs[static_cast<size_t>(glyph)];
        font.bitmaps.insert(font.bitmaps.end(), g.rows.begin(), g.rows.begin() + font.height);
        // Single characters map to their glyph (the first that has one);
        // sequences (a letter with combining marks) name no single character.
        for (const std::u32string& character : g.characters)
            if (character.size() == 1) font.glyphOfCharacter.emplace(character[0], glyph);
    }
    return true;
}

}  // namespace romfontgen
