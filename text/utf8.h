// UTF-8: one character decoded from bytes, one encoded into them.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The most bytes one character takes.
constexpr size_t utf8MostBytes = 4;

// The character whose UTF-8 starts at bytes[*at] (of `length` bytes),
// moving *at past it; false (and *at as it was) on a malformed one: a bad
// lead or follow byte, a sequence cut short, an overlong form, a surrogate
// or a value past U+10FFFF.
bool decodeUtf8(const uint8_t* bytes, size_t length, size_t* at, char32_t* character);

// Writes the UTF-8 of `character` (U+10FFFF at most) into `out` and gives
// the number of bytes (1 to 4).
size_t encodeUtf8(char32_t character, char out[utf8MostBytes]);
