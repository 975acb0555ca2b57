#include "fontfile/font_file.h"

int16_t glyphHeightFromSize(int32_t size) {
    // The subtraction wraps in 32 bits rather than overflowing near the bottom of the range.
    const int32_t rest = static_cast<int32_t>(static_cast<uint32_t>(size) -
                                              static_cast<uint32_t>(fontFileHeaderBytes));
    return static_cast<int16_t>(rest / fontFileGlyphs);
}
