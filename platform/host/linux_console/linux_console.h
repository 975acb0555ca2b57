// Installing a text font into the Linux virtual console on standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/files/foreign_font.h"

namespace host {

// True when standard output is a Linux virtual console that takes fonts.
bool stdoutIsVirtualConsole();
// Clears the console screen and homes its cursor, as a text mode set would.
void clearVirtualConsole();
// Loads `count` glyphs of `height` rows (one byte a row, glyphs back to back)
// as the console font. On failure writes a plain message into `error` and
// returns false.
bool loadVirtualConsoleFont(const uint8_t* table, int count, int height, char* error,
                            size_t errorSize);
// Makes `map` the console's Unicode map (characters past U+FFFF, which the
// console cannot name, are left out).
bool setVirtualConsoleMap(const std::vector<WholeFont::Entry>& map, char* error, size_t errorSize);

}  // namespace host
