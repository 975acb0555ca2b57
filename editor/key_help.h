// The key help page (?).
#pragma once

#include "editor/help_area.h"

// Every key of the browser and the glyph editor with what it does, from
// their tables, and the mouse, in text mode; any key ends it, back in mode
// 10h, the working screen for the caller to draw again.
void showKeyHelp();
// The tables the page lists: the browser's and the glyph editor's keys, as
// their legends hold them (given once at start).
void useKeyHelpTables(const Legend& browser, const Legend& editor);
