// The font browser: its key loop, the selection box and range, and the window's title.
#pragma once

#include <stddef.h>
#include <stdint.h>

int16_t browseFont();
// The selection box around the selected glyph's slot.
void drawSelectionBox();
// The place in the bank shown (0 to 255) whose slot (with its box's margin)
// lies under screen pixel (x, y), or -1; selecting one moves the box there.
int16_t glyphAt(int16_t x, int16_t y);
void selectGlyph(int16_t glyph);
// The browser's legend in the help area, as the legend in use;
// useBrowserLegend makes it the one in use without drawing it.
void showBrowserHelp();
void useBrowserLegend();
// The whole working screen as it stands: frames, info box, panel, tile
// preview, the legend in use, the edit grid of the glyph it shows and the
// selection box; the glyph editor's cursor is its own to draw.
// backToWorkingScreen draws it after the preview or the key help page and
// shows it.
void redrawWorkingScreen();
void backToWorkingScreen();
// The range marked in the browser: glyphs `first` to `last` of the whole
// font (first <= last); false when there is none.
bool selectedRange(int32_t* first, int32_t* last);
// "range 41h-5Ah (26 glyphs)" for the range there is, else "".
constexpr size_t rangeTextBytes = 40;
void describeRange(char* text, size_t bytes);

// "GLYMORA - <font name> - character <code> (<hex>h)" to the platform's
// title line, with the character, whether the font has changed and its state.
void showWhereUserIs();
