// Saving without putting the old file at risk: the new contents go to a
// temporary file in the same folder, which takes the old file's place only
// once every byte has been written and the file has been closed.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "editor/workspace.h"

// Room for the folder part of a file name and the temporary file's own name.
constexpr int tempNameBytes = fileNameBufferBytes + 16;

struct SafeSave {
    FILE* file;
    bool failed;  // a write has failed; later writes are skipped
    char tempName[tempNameBytes];
};

// Writes `count` bytes to the temporary file.
void saveBytes(SafeSave* save, const void* data, size_t count);
// Writes a zero-terminated text, without its zero.
void saveText(SafeSave* save, const char* text);

// Creates the temporary file for `name`, runs `writeBody` on it, closes it and
// moves it over `name`. On the screen, at row 22 from column 2, it reports a
// file that cannot be created (an empty name, a bad folder, an existing file
// that cannot be written) with the creation error, and any failure after that
// with the writing error; either waits for one key. On every failure the
// temporary file is removed and `name` keeps its old contents.
void writeFileSafely(const char* name, void (*writeBody)(SafeSave* save));
