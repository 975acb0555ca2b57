// Glyphs copied, with their characters.
#pragma once

#include <stdint.h>

#include "editor/edit_place.h"

// Glyphs `first` to `last` (their rows and characters) to the clipboard,
// which keeps them across loads; false without the memory (the clipboard is
// then empty). copySelection copies the browser's range or the selected
// glyph and says when the memory is lacking.
bool copyGlyphs(int32_t first, int32_t last);
bool copySelection();
// The clipboard into the glyphs from the selected one on, as one step of the
// history; those past the font's end are left out (and a note says so). A
// glyph pasted takes its characters where the font shows none of them.
// False with nothing copied.
bool pasteGlyphs(const EditPlace* place);
