// Reading console fonts in the PSF format (version 1 or 2), gzip-compressed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace romfontgen {

struct PsfFont {
    int glyphCount = 0;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> bitmaps;  // glyphCount glyphs of height rows of bytesPerRow bytes
    bool hasUnicodeTable = false;
    std::unordered_map<char32_t, int> glyphOfCharacter;

    const uint8_t* glyph(int index) const {
        return bitmaps.data() + static_cast<size_t>(index) * height * bytesPerRow;
    }
    // The glyph that shows a Unicode character, or -1 when the table lists none.
    int glyphFor(char32_t character) const {
        auto it = glyphOfCharacter.find(character);
        return it == glyphOfCharacter.end() ? -1 : it->second;
    }
};

// Reads a PSF file (gzip-compressed or plain). On failure returns false and
// puts the reason in error.
bool readPsfFont(const char* path, PsfFont& font, std::string& error);

}  // namespace romfontgen
