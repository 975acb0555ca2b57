/*
 * Writes a font as C source text, handed to `put` in pieces: a heading that names the height, then
 * the array's values in decimal, glyph by glyph. Both entry points end in the same loop; packed
 * rows reach it through a small adapter that finds a glyph by its stride. The numbers are
 * formatted in one reused buffer, so `put` must use or copy its text before it returns.
 */
#include "fontfile/c_source.h"

#include <stdio.h>

namespace {

constexpr int glyphs = 256;
constexpr char arrayStart[] = "unsigned char data[] = { ";
// Each glyph line after the first starts with as many blanks as arrayStart is wide.
constexpr char lineEnd[] = "\r\n                         ";
static_assert(sizeof arrayStart - 1 == 25 && sizeof lineEnd - 1 == 27,
              "glyph values line up in column 26");

struct Packed {
    const uint8_t* rows;
    int rowsPerGlyph;
};

const uint8_t* packedGlyph(const void* source, int c) {
    const Packed* packed = static_cast<const Packed*>(source);
    return packed->rows + c * packed->rowsPerGlyph;
}

}  // namespace

void writeCSource(const uint8_t* rows, int rowsPerGlyph, int height,
                  void (*put)(void* context, const char* text), void* context) {
    const Packed packed = {rows, rowsPerGlyph};
    writeCSourceOf(packedGlyph, &packed, height, put, context);
}

void writeCSourceOf(const uint8_t* (*glyph)(const void* source, int c), const void* source,
                    int height, void (*put)(void* context, const char* text), void* context) {
    char text[96];
    snprintf(text, sizeof text,
             "/* Font definition data from GLYMORA */\r\n/* Character height is %d */\r\n\r\n",
             height);
    put(context, text);
    put(context, arrayStart);
    for (int c = 0; c < glyphs; ++c) {
        const uint8_t* rows = glyph(source, c);
        for (int r = 0; r < height; ++r) {
            // The value that ends the array, row height - 1 of glyph 255, takes the closing brace
            // in place of a comma.
            const bool last = c == glyphs - 1 && r == height - 1;
            snprintf(text, sizeof text, last ? "%d };" : "%d,", rows[r]);
            put(context, text);
        }
        put(context, lineEnd);
    }
}
