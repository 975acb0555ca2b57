// Helpers shared by the fuzz harnesses.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Makes a fresh directory under the temp folder the working directory, so
// that a harness's files stay apart from everything else; it is removed at
// exit.
void fuzzInWorkDirectory(const char* prefix);
// Writes `size` bytes to `name`, replacing it; false on failure.
bool fuzzWriteFile(const char* name, const uint8_t* data, size_t size);
// Sends standard output to /dev/null (the loader's lines would flood the log).
void fuzzSilenceStdout();

// The harnesses that read "font.fnt" read it from memory: the program's
// openFileForReading (wrapped at link time, see CMakeLists.txt) opens these
// bytes for that name and refuses every other name, so no input touches the
// file system.
void fuzzSetMemoryFile(const uint8_t* data, size_t size, const char* name = "font.fnt");
// Whether `name` is the memory file's name as a program may spell it.
bool fuzzNamesMemoryFile(const char* name);
