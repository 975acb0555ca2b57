// Line entry, the file-name prompts and the overwrite question.
#pragma once

#include <stdint.h>

#include "platform/files.h"

// Edits `text` until Enter (true) or Esc (false: the caller leaves its
// prompt with nothing done; the text stays as it stood).
bool editLine(char* text, int16_t maxLength);
// The same in a field of `fieldCells` cells: a longer text scrolls within
// it; with `completesNames`, Tab completes a file name from the names in its
// folder, a second Tab lists them on the message row (row 22, blank again
// when the entry ends).
bool editLine(char* text, int16_t maxLength, int16_t fieldCells, bool completesNames);
// The name typed, or null when the prompt was left with Esc.
char* askSaveName();
char* askReadName();
// Also decides where a save under `name` goes (see SaveTarget): the place
// whose existence the question is about is the one the save replaces.
bool confirmOverwrite(const char* name, SaveTarget* target);
