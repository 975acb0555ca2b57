// The PC character set (code page 437) and its Unicode characters.
#pragma once

#include <cstdint>

namespace host {

// The Unicode character that each code page 437 byte shows as.
extern const char32_t cp437ToUnicode[256];
// The code page 437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t character);

}  // namespace host
