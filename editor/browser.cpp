// Placeholder until this part of the editor is written.
#include "editor/editor.h"

int16_t browseFont() { return 27; }
