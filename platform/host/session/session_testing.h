// What tests put in place in a program's session; the programs never use it.
#pragma once

#include <functional>

namespace host {

// Runs `observer` every few thousand adapter operations, in the middle of
// long drawings (tests look at a screen while it is drawn); empty removes it.
void setDrawingObserver(std::function<void()> observer);

}  // namespace host
