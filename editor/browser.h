// The font browser: its key loop over the panel and the selection box.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "editor/help_area.h"
#include "editor/key_table.h"

int16_t browseFont();
// The selection box around the selected glyph's slot.
void drawSelectionBox();
// The place in the bank shown (0 to 255) whose slot (with its box's margin)
// lies under screen pixel (x, y), or -1; selecting one moves the box there.
int16_t glyphAt(int16_t x, int16_t y);
void selectGlyph(int16_t glyph);
// The browser's legend in the help area, as the legend in use.
void showBrowserHelp();
// The browser's keys and their legend (the one in use when the editor starts).
extern const Legend browserLegend;
// The browser's key table.
const Command* browserCommands(size_t* count);
// The whole working screen as it stands: frames, info box, panel, tile
// preview, the legend in use, the edit grid of the glyph it shows and the
// selection box; the glyph editor's cursor is its own to draw.
// backToWorkingScreen draws it after the preview or the key help page and
// shows it.
void redrawWorkingScreen();
void backToWorkingScreen();
