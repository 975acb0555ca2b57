// The PC character set (code page 437) and its Unicode characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The Unicode character that each code page 437 byte shows as.
extern const char32_t cp437ToUnicode[256];
// The code page 437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t character);
// Writes the UTF-8 bytes of the Unicode character that `code` shows as into
// `out` (at most 3) and gives their number. 7Fh is the house sign (U+2302).
size_t cp437ToUtf8(uint8_t code, char out[4]);

}  // namespace host
