#include "fontfile/font_file.h"

int16_t glyphHeightFromSize(int32_t size) {
    return static_cast<int16_t>((size - fontFileHeaderBytes) / 256);
}
