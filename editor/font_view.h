// What shows a change of the font, and the sequences the screens are drawn in.
#pragma once

#include <stdint.h>

#include "editor/edit_place.h"

constexpr int32_t everyGlyph = -1;
enum ChangeShows : uint8_t {
    showsName = 0x01,    // the info box's name (and height) lines
    showsHeight = 0x02,  // the height line and the grid's rows
};
// What the edit grid draws of a change.
enum GridRedraw : uint8_t {
    gridOutlinesBack,  // nothing but the rows a new height brings back, outlined
    gridPixelsBack,    // those rows with their pixels (an undo in the browser)
    // The glyph editor is open: the grid follows a change of its glyph,
    gridOneCell,      // by the one cell changed,
    gridCellsAsText,  // by every cell written as text,
    gridWhole,        // or whole (always after a change of every glyph).
};
struct FontChange {
    int32_t glyph;          // the glyph that changed, or everyGlyph
    uint8_t shows;          // ChangeShows
    uint8_t grid;           // GridRedraw
    int16_t gridHeightWas;  // with showsHeight: the rows the grid showed
    EditPlace cell;         // with gridOneCell: the cell
};
// Draws what shows the change: the info box, the grid's height, the panel
// (all of it, or the glyph's slot and the tile preview), the grid's pixels.
void showFontChange(const FontChange& change);
// The panel drawn again whole: the WORKING banner over the help area while
// the slots are drawn, the tile preview, then the legend in use back.
void showWholePanel();
// Glyph `glyph` (of the whole font) in its slot and, when it is one of
// them, in the tile preview.
void showGlyph(int32_t glyph);
