// The binary font file: a 49-byte header, then 256 glyphs of H row bytes,
// glyph after glyph in character-code order, the top row first. H is stored
// nowhere; it follows from the file size.
#pragma once

#include <stdint.h>
#include <stdio.h>

// The 48-byte identification text that opens the header: the product words
// (24 characters) and the maker notice (24 characters), without terminator.
constexpr char fontFileIdText[] = "GLYMORA definition file Made by the Glymora team";
constexpr int32_t fontFileIdBytes = 48;
static_assert(sizeof fontFileIdText - 1 == fontFileIdBytes, "identification text is 48 bytes");
// The byte that closes the header, after the identification text.
constexpr uint8_t fontFileEndOfText = 0x1A;
constexpr int32_t fontFileHeaderBytes = 49;
constexpr int32_t fontFileGlyphs = 256;

// Size of a file written with glyph height `height`.
constexpr int32_t fontFileBytes(int32_t height) {
    return fontFileHeaderBytes + fontFileGlyphs * height;
}

// The glyph height of a font file of `size` bytes: (size - 49) / 256,
// truncated toward zero, kept as a signed 16-bit value.
int16_t glyphHeightFromSize(int32_t size);

// The tallest glyphs a font file's reader takes (a character cell of an
// EGA/VGA has up to 32 scan lines).
constexpr int16_t largestFontFileHeight = 32;

// The glyph height of an open font file, from its size as glyphHeightFromSize
// gives it (a size beyond a font of 32 rows gives its true quotient, which no
// 16-bit wrap brings back into range); -1 when the file cannot be sized.
// Leaves the file at its first glyph row.
long fontFileHeight(FILE* file);

// Where glyph c's rows go: called for each glyph in turn, just before they
// are read.
using GlyphRowsAt = uint8_t* (*)(int character, void* context);
// Reads 256 glyphs of `height` rows from the file's place on: glyph c's to
// rowsAt(c, context). False when a read fails or the file ends first.
bool readFontFileGlyphs(FILE* file, int16_t height, GlyphRowsAt rowsAt, void* context);
