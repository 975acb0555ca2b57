// The emulated adapter's ROM font tables: the standard PC character set,
// 256 glyphs back to back. Generated at build time by tools/romfontgen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/error.h"

namespace host {

extern const uint8_t romFont8x8[256 * 8];
extern const uint8_t romFont8x14[256 * 14];
extern const uint8_t romFont8x16[256 * 16];

// The tables the emulated BIOS answers with and draws its own text in: the
// built-in ones, unless another adapter's were loaded (GLYM_ROM_FONTS).
struct RomFonts {
    const uint8_t* font8x8;
    const uint8_t* font8x14;
    const uint8_t* font8x16;
};
const RomFonts& romFonts();
// Takes the tables from a file of 2048 + 3584 + 4096 bytes (the 8x8, 8x14
// and 8x16 sets, glyph after glyph), as another adapter's BIOS gives them.
// An error's message names the file.
Failure loadRomFontsFile(const std::string& path);

}  // namespace host
