// Placeholder until this part of the editor is written.
#include "editor/editor.h"

int16_t detectAdapter() { return adapterNone; }
void showTitle() {}
void drawBigText(const char*, uint8_t, uint8_t, uint8_t) {}
void runEditor() {}
int confirmExit() { return 1; }
