// The program's icon: the 8x16 ROM set's "G" drawn large, as the glyph
// editor's grid shows a glyph. The window shows it, and the build writes it
// as PNG files for the desktop.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// `size` x `size` pixels (16 or more), row after row, as 0xAARRGGBB.
std::vector<uint32_t> programIcon(int size);

}  // namespace host
