// The key help page (?).
#pragma once

// Every key of the browser and the glyph editor with what it does, from
// their tables, and the mouse, in text mode; any key ends it, back in mode
// 10h, the working screen for the caller to draw again.
void showKeyHelp();
