// Placeholder until this part of the editor is written.
#include "editor/editor.h"

void drawFontPanel() {}
void drawGlyphAt(uint8_t, int16_t, int16_t) {}
void drawTilePreview() {}
void showWorkingBanner() {}
void showBrowserHelp() {}
