// What tests (and benchmarks and fuzz harnesses) look at and put in place
// in the emulated adapter; the programs never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/host/adapter/adapter.h"

namespace host {

// Makes INT 10h AX=1A00h answer as a BIOS with that active display code
// would (AL=1Ah, BL=code), as none of the emulated kinds does for most
// codes; -1 goes back to the adapter's own answer. Reset by resetAdapter.
void setDisplayCodeAnswer(int code);
// How often INT 10h AH=12h BL=10h was called since resetAdapter.
int egaInfoQueries();
// The seconds of all pauses (sleepSeconds) asked for since resetAdapter,
// headless ones too, which return at once.
long pauseSecondsRequested();

uint8_t currentVideoMode();
uint8_t displayedPage();
// A pixel of a mode 10h display page.
uint8_t pagePixel(int page, int x, int y);
// The cursor of a page as last set.
void pageCursor(int page, int* row, int* column);

// Text mode: the geometry that loadUserFont set, and a cell.
int textRows();
int textCharHeight();
TextCell textCell(int row, int column);

// The key queue: codes waiting.
size_t keysQueued();

// Called when the program asks for a key and neither the queue nor a front end
// can give one. The headless default writes the screen dump and ends the
// process with exit status 3; tests may put their own handler in.
void setKeysExhaustedHandler(std::function<void()> handler);

}  // namespace host
