// Small XBIN files made by hand for the tests: the header, a palette when
// the flags ask for one, the font's rows as given, the image data as given
// (packed in runs or plain, as the flags say) and whatever follows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xbintest {

constexpr uint8_t palette = 0x01, font = 0x02, packed = 0x04, chars512 = 0x10;

inline std::vector<uint8_t> art(int columns, int rows, int fontHeight, uint8_t flags,
                                const std::vector<uint8_t>& fontRows, const std::string& image = "",
                                const std::string& tail = "") {
    std::vector<uint8_t> b = {'X',
                              'B',
                              'I',
                              'N',
                              0x1A,
                              static_cast<uint8_t>(columns),
                              static_cast<uint8_t>(columns >> 8),
                              static_cast<uint8_t>(rows),
                              static_cast<uint8_t>(rows >> 8),
                              static_cast<uint8_t>(fontHeight),
                              flags};
    if (flags & palette)
        for (int i = 0; i < 48; ++i) b.push_back(static_cast<uint8_t>(i * 5 % 64));
    b.insert(b.end(), fontRows.begin(), fontRows.end());
    b.insert(b.end(), image.begin(), image.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// `glyphs` glyphs of `height` rows, row r of glyph g being g * 7 + r * 31 + seed.
inline std::vector<uint8_t> rows(int glyphs, int height, int seed = 1) {
    std::vector<uint8_t> b;
    for (int g = 0; g < glyphs; ++g)
        for (int r = 0; r < height; ++r) b.push_back(static_cast<uint8_t>(g * 7 + r * 31 + seed));
    return b;
}

}  // namespace xbintest
