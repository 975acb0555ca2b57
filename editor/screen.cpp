// Placeholder until this part of the editor is written.
#include "editor/editor.h"

void writeText(const char*, uint8_t, uint8_t) {}
void drawLine(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void drawFrame(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void outlineEditCell(int16_t, int16_t) {}
