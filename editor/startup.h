// Start-up, the title and the main loop.
#pragma once

#include "editor/workspace.h"

AdapterClass detectAdapter();
void showTitle();
void drawBigText(const char* text, uint8_t row, uint8_t column, uint8_t colour);
// The working screen and the main loop; `startFont` (a system name, or
// null) is opened first, as F4 opens a font.
void runEditor(const char* startFont);
int confirmExit();
// The AdapterClass for the active display code of INT 10h AX=1A00h.
AdapterClass adapterFromDisplayCode(uint8_t activeDisplay);
// The AdapterClass for the BL and BH that INT 10h AH=12h, BL=10h gave back.
AdapterClass adapterFromEgaInfo(uint8_t bl, uint8_t bh);
// True once showTitle or runEditor could not obtain its glyph store; the
// program then ends with exit status 1.
bool glyphStoreUnavailable();
