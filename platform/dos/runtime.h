// The DOS layer's own start-up and end, and the automation that tests use:
// GLYM_KEYS names a file of key codes typed before any real key, GLYM_SCREEN
// the file that receives the displayed screen whenever the program ends.
#pragma once

#include <stdint.h>

struct MouseEvent;

namespace dos {

// Reads GLYM_KEYS and GLYM_SCREEN from the environment.
void startAutomation();
// True while a key script was given (pauses are skipped then).
bool scripted();
// The next scripted key; when the script is used up, the screen is written
// and the program ends with exit status 3. Mouse changes before it are
// passed over.
uint8_t nextScriptedKey();
// True while scripted keys remain; ends the program like nextScriptedKey
// when none do.
bool scriptedKeyWaiting();
// Takes the script's next mouse change when it comes before the next key
// (0, scanMouse and six bytes, as the host's queue holds it); false when a
// key comes first. Ends the program like nextScriptedKey at the end.
bool nextScriptedMouse(MouseEvent* mouse);
// Writes the displayed screen to the file GLYM_SCREEN names, if any.
void writeScreenDump();
// Whether GLYM_SCREEN names a file; the dump itself into the file `path`.
bool screenDumpAsked();
void dumpScreen(const char* path);
// Writes the screen dump (when GLYM_SCREEN is set), gives DOS back its
// Ctrl-Break checking as it was, and ends with `status`.
[[noreturn]] void endProgram(int status);
void restoreBreakChecking();
// Gives DOS back every far-memory block still held (platform/far_memory.h).
void releaseFarMemory();
// The value of an environment variable, copied into `value`; false when
// it is not set or does not fit.
bool environment(const char* name, char* value, uint16_t bytes);

}  // namespace dos
