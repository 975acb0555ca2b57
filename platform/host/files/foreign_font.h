// What the host keeps of the fonts of other formats: the whole of the font
// that the last foreign font read gave, for a target that holds more than
// 256 glyphs (the Linux console); what a save holds; which character a slot
// shows; and why a file operation failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct WholeFont {
    int count = 0;              // glyphs
    std::vector<uint8_t> rows;  // count x height bytes
    // The Unicode characters each glyph shows (single characters only): the
    // font's own table, or code page 437's for a font without one.
    struct Entry {
        char32_t character;
        uint16_t glyph;
    };
    std::vector<Entry> map;
};

// When the 256 glyphs of `table` (`count` x `height` bytes) are the first
// glyphs of the font last read by readForeignFont, in their file order, fills
// `whole` with all of that font.
bool wholeFontFor(const uint8_t* table, int count, int height, WholeFont* whole);

// Why the last file operation failed, in the system's words (or a reader's),
// for the messages about it.
void noteFileProblem(const std::string& why);
const std::string& lastFileProblem();
// Says a message about a file to the user: on standard error, and in the
// window's title until the font next changes.
void tellUser(const std::string& line);
// What a file just saved under `name` holds, at `height`, and what of the
// font loaded as `fontName` it could not hold.
std::string savedFileFacts(const char* name, const char* fontName, int height);
// The character that `character` of the font loaded as `fontName` shows, as
// "A U+0041" (its own table's where it has one, else code page 437's), or
// empty when its table names none.
std::string characterText(const char* fontName, int character);

}  // namespace host
