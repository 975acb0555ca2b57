// The wait for a key or a mouse change on DOS, over the mouse driver.
#pragma once

#include "platform/dos.h"

namespace dos {

// Where a driver answers INT 33h: shows its pointer, waits (giving the
// processor back) until a key waits or the mouse changes, and hides the
// pointer again before the program draws. True with `mouse` filled for a
// change of the buttons, a move while a button is held or a turn of the
// wheel (one a call); false when a key waits, and at once without a driver.
bool waitForDriverMouse(MouseEvent* mouse);

}  // namespace dos
