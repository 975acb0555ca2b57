// Text and text-mode art of the user's own, shown in the font being edited:
// plain text (code page 437 bytes, or UTF-8 when the file is valid UTF-8),
// ANSI art (the colour and cursor escape sequences, with its SAUCE record's
// width and iCE colours) and XBIN art (its palette and image, packed or not;
// its own font is not used). Each is read into lines of text cells, within
// fixed bounds, so that no file takes memory or time out of proportion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fontformats {

enum class ArtKind : uint8_t { text, utf8Text, ansi, xbin };

// What a file may hold to be shown: its bytes, the columns of a line, the
// lines, the cells in all, and the bytes of one escape sequence.
constexpr size_t mostArtBytes = 4 * 1024 * 1024;
constexpr int mostArtColumns = 4096;
constexpr int mostArtLines = 65536;
constexpr size_t mostArtCells = 2 * 1024 * 1024;
constexpr size_t longestEscape = 64;

// A cell: for text a Unicode character (attribute 0: the page's colours);
// for art the character code, 0 to 255, and its attribute (foreground in
// bits 0-3, background in bits 4-6, bit 7 blink or, with iCE colours, a
// bright background; in a 512-character XBIN bit 3 picks glyphs 256-511).
struct ArtCell {
    char32_t code = ' ';
    uint8_t attribute = 0x07;
    bool operator==(const ArtCell&) const = default;
};

struct Art {
    ArtKind kind = ArtKind::text;
    int columns = 0;  // the width: the art's, or the text's longest line
    // Each line as far as it has cells; the rest of it is blank.
    std::vector<std::vector<ArtCell>> lines;
    bool iceColours = false;  // attribute bit 7 a bright background, not blink
    bool glyphs512 = false;   // an XBIN of 512 characters
    bool palette = false;     // an XBIN's own 16 colours, 6 bits red, green, blue each
    std::array<uint8_t, 48> colours{};
};

struct ArtRead {
    Art art;
    std::string error;  // empty when the file was read
};

// Reads `bytes`, the file named `name`: XBIN by its id, ANSI art by a name
// ending in .ans (any case) or a SAUCE record that says ANSI, else text. A
// file with NUL bytes in its text is none of these.
ArtRead readArt(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace fontformats
