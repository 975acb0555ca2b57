// What the host keeps of the fonts of other formats: the whole font the
// loader offered, for a target that holds more than 256 glyphs (the Linux
// console); what a save holds; and why a file operation failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host/error.h"

namespace host {

struct WholeFont {
    int count = 0;  // glyphs
    int height = 0;
    std::vector<uint8_t> rows;  // count x height bytes
    // The Unicode characters each glyph shows (single characters only): the
    // font's own table, or code page 437's for a font without one.
    struct Entry {
        char32_t character;
        uint16_t glyph;
    };
    std::vector<Entry> map;
};

// When the `count` glyphs of `table` (`count` x `height` bytes) are the first
// glyphs of the font the loader offered last (offerWholeFont), fills `whole`
// with all of that font.
bool wholeFontFor(const uint8_t* table, int count, int height, WholeFont* whole);

// Outline fonts (TrueType, OpenType) are made into a font of a cell height
// that the user gives: the program that can ask (the editor) sets how, and
// how it tells what was made. Without it, an outline font is refused (the
// loader's case: glymconv makes a console font of it).
struct OutlineFontHooks {
    int (*askHeight)(const char* name) = nullptr;  // 8 to 32, or 0 when none was given
    void (*tell)(const std::string& line) = nullptr;
};
void setOutlineFontHooks(const OutlineFontHooks& hooks);

// The last file operation that failed: the core's file calls answer only
// true or false, so the host keeps here what failed and why, in the system's
// words (or a reader's), for the messages about it (their reason). A save's
// first look at its target clears it.
void noteFileProblem(const Error& error);
const Error& lastFileProblem();
// Says a message about a file to the user: on standard error, and in the
// window's title until the font next changes.
void tellUser(const std::string& line);
// The characters glyph `glyph` stands for, as the title shows them: "A
// U+0041", entries apart by ", ", a sequence's codes joined by "+"; by code
// page 437 for the first 256 glyphs of a font without a table; empty for none.
std::string glyphCharactersText(const GlyphStore& font, int32_t glyph);
// What a file just saved in the form `form` holds, at `height`, and what of
// the font in `store` it could not hold.
std::string savedFileFacts(const GlyphStore* store, int height, SavedForm form);

}  // namespace host
