// The key help page (?).
#pragma once

// Every key of the browser and the glyph editor with what it does, from
// their tables, and the mouse, in text mode; any key goes back to the
// working screen, drawn again (with the glyph editor's legend when
// `editing`).
void showKeyHelp(bool editing);
