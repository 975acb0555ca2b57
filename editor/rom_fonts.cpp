// Placeholder until this part of the editor is written.
#include "editor/editor.h"

FontWorkspace workspace;
void loadRom8x16() {}
void loadRom8x14() {}
void loadRom8x8() {}
void showFontInfo(const char*) {}
