// What the BIOS and DOS services of the session share among their files.
// Internal to the session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/adapter/adapter_state.h"

namespace host {

// Where plotPixel and plotGlyphRow draw: page 1's pixels once the display
// is decided and the adapter is in mode 10h, else null; and whether page 1
// is the one shown. refreshDrawTarget works both out again after a display
// decision, a mode set or a page change.
extern uint8_t* drawTarget;
extern bool drawingPageShown;
void refreshDrawTarget();

// Draws a character into a mode 10h cell with the 8x14 ROM set.
void drawGraphicsChar(int page, int row, int column, uint8_t character, uint8_t colour);
// Text mode teletype output at page 0's cursor: CR, LF, backspace, wrap, scroll.
void teletypeText(const char* text, size_t length);
// DOS console output in mode 10h at the displayed page's cursor.
void consoleGraphicsText(const char* text, size_t length);

}  // namespace host
