// The binary font file: a 49-byte header, then 256 glyphs of H row bytes.
#pragma once

#include <stdint.h>

constexpr int32_t fontFileHeaderBytes = 49;

// The glyph height of a font file of `size` bytes: (size - 49) / 256,
// truncated toward zero, kept as a signed 16-bit value.
int16_t glyphHeightFromSize(int32_t size);
