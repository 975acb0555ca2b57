// The Unicode characters of a glyph (Ctrl+U) and going to a glyph (Ctrl+G).
#pragma once

#include <stdint.h>

// Ctrl+U: asks for the selected glyph's characters on the prompt line (the
// current ones to edit) and sets them, in the step the caller has begun.
void editGlyphCharacters();
// Ctrl+G: asks on the prompt line for a character (typed, or U+XXXX) or a
// glyph number (two hexadecimal digits or more) and gives its glyph; -1 for
// an empty entry, or after the message that the font has none.
int32_t askGlyphToGoTo();
