// The C source text of a font, as the editor's F5 writes it: two comment
// lines, then one array of unsigned bytes with every row of every glyph in
// use, one glyph a line, CR LF line ends.
#pragma once

#include <stdint.h>

// Hands the text to `put` piece by piece. Glyph c's row r is
// rows[c * rowsPerGlyph + r]; rows 0 to height - 1 of all 256 glyphs are
// written.
void writeCSource(const uint8_t* rows, int rowsPerGlyph, int height,
                  void (*put)(void* context, const char* text), void* context);
// The same with glyph c's rows where `glyph` gives them (each pointer used
// before the next glyph is asked for).
void writeCSourceOf(const uint8_t* (*glyph)(const void* source, int c), const void* source,
                    int height, void (*put)(void* context, const char* text), void* context);
