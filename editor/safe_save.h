// Saving without putting the old file at risk: the new contents go to a
// temporary file in the same folder, which takes the old file's place only
// once every byte has been written and the file is on the disk.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "platform/files.h"

struct SafeSave {
    FILE* file;
    bool failed;  // a write has failed; later writes are skipped
};

// Writes `count` bytes to the temporary file.
void saveBytes(SafeSave* save, const void* data, size_t count);
// Writes a zero-terminated text, without its zero.
void saveText(SafeSave* save, const char* text);

// Creates the temporary file beside `target` (found by confirmOverwrite),
// runs `writeBody` on it, puts it on the disk and moves it onto the target.
// On the screen, at row 22 from column 2, it reports a file that cannot be
// created (an empty name, a bad folder, an existing file that cannot be
// written) with the creation error, and any failure after that with the
// writing error; either waits for one key. On every failure the temporary
// file is removed and the target keeps its old contents. True when saved.
bool writeFileSafely(SaveTarget* target, void (*writeBody)(SafeSave* save));
// A save that cannot be made at all (a format the platform cannot write):
// the creation error, as for a file that cannot be created, and one key.
void refuseSave(SaveTarget* target);
