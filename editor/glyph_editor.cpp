// Placeholder until this part of the editor is written.
#include "editor/editor.h"

void drawEditGrid() {}
void editGlyph() {}
void showEditorHelp() {}
void drawEditCursor(int16_t, int16_t) {}
void refreshAfterEdit() {}
uint8_t reverseBits(uint8_t value) { return value; }
