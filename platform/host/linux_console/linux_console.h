// Installing a text font into the Linux virtual console on standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/error.h"
#include "platform/host/files/foreign_font.h"

namespace host {

// True when standard output is a Linux virtual console that takes fonts.
bool stdoutIsVirtualConsole();
// Clears the console screen and homes its cursor, as a text mode set would.
void clearVirtualConsole();
// Loads `count` glyphs of `height` rows (one byte a row, glyphs back to back)
// as the console font. An error says "cannot load the font into this
// console" and why, in plain words.
Failure loadVirtualConsoleFont(const uint8_t* table, int count, int height);
// Makes `map` the console's Unicode map (characters past U+FFFF, which the
// console cannot name, are left out); an error as loadVirtualConsoleFont's.
Failure setVirtualConsoleMap(const std::vector<WholeFont::Entry>& map);

}  // namespace host
