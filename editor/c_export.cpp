// Placeholder until this part of the editor is written.
#include "editor/editor.h"

void saveFontAsC() {}
