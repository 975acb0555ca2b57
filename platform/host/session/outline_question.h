// The editor's question for the cell height of a font made from an outline
// font (F4 of a .ttf or .otf).
#pragma once

namespace host {

// Asks on the row of the working page's cursor (the editor's F4 leaves it
// on the row of its reading message) for a height of 8 to 32, two digits as
// F7 takes them: Enter takes the entry (a smaller number as 8, a larger as
// 32), Esc or an entry that is no number gives 0. The row is blank after.
int askOutlineHeight(const char* name);

}  // namespace host
