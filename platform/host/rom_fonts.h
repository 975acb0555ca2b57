// The emulated adapter's ROM font tables: the standard PC character set,
// 256 glyphs back to back. Generated at build time by tools/romfontgen.
#pragma once

#include <cstdint>

namespace host {

extern const uint8_t romFont8x8[256 * 8];
extern const uint8_t romFont8x14[256 * 14];
extern const uint8_t romFont8x16[256 * 16];

}  // namespace host
