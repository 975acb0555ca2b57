// The glyph editor's cursor place, which the commands and the history pass around.
#pragma once

#include <stdint.h>

// The glyph editor's cursor place.
struct EditPlace {
    int16_t column;
    int16_t row;
};
