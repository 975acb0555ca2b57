// Undo and redo, and what counts as a change of the font.
#pragma once

#include <stdint.h>

#include "editor/edit_place.h"

// Takes the history's memory (far memory, as much as there is up to 1 MB)
// and empties the history; endHistory gives the memory back. False when not
// even five whole-font steps of 512 glyphs of 32 rows would fit (there is
// then no history).
bool startHistory();
void endHistory();
// A change is made between beginStep and endStep: glyphs, each noted with
// noteGlyph just before it changes (and not again before the next is noted),
// the height and the name. `wholeFont` marks the commands on the whole font.
// `place` is the glyph editor's cursor when the change is made there, else
// null. A change that changes nothing is no step. Outside a step noteGlyph
// does nothing.
void beginStep(bool wholeFont);
void noteGlyph(int32_t glyph);
// Notes the font's details (glyph count, characters, file facts) before they
// change; in a step, before any glyph is noted.
void noteFontDetails();
void endStep(const EditPlace* place);
// Undo or redo the last step and redraw what shows it; `place` is the glyph
// editor's cursor (moved back to where a step on its glyph was made), null
// in the browser. False when there is nothing to undo or redo.
bool undoStep(EditPlace* place);
bool redoStep(EditPlace* place);
// Steps that can be undone.
uint16_t historySteps();
// The font as it is now counts as unchanged (after a load or a save);
// fontChanged tells whether it has changed since (an undo back to that
// point counts as unchanged again); fontState numbers the font's state,
// new with each change.
void markFontUnchanged();
bool fontChanged();
uint16_t fontState();
