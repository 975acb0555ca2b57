// Placeholder until this part of the editor is written.
#include "editor/editor.h"

void editLine(char* text, int16_t) { text[0] = 0; }
char* askSaveName() { return workspace.saveName; }
char* askReadName() { return workspace.readName; }
bool confirmOverwrite(const char*) { return false; }
