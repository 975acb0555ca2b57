// The C library subset of the DOS build, in a namespace of its own so that
// the unit tests can build it on the host beside the host's C library. The
// DOS build exports these under their C names (exports.cpp).
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

struct DosFile;

// The values of EOF and SEEK_* in the DOS build's stdio.h.
constexpr int EOF_DOS = -1;
constexpr int SEEK_SET_DOS = 0;
constexpr int SEEK_CUR_DOS = 1;
constexpr int SEEK_END_DOS = 2;

namespace dosc {

void* memcpy(void* to, const void* from, size_t count);
void* memmove(void* to, const void* from, size_t count);
void* memset(void* to, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);
size_t strlen(const char* text);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t count);
char* strchr(const char* text, int character);
char* strrchr(const char* text, int character);

// The heap: first fit over one arena, given once at start-up.
void heapInit(void* arena, size_t bytes);
void* malloc(size_t size);
void free(void* block);

int vsnprintf(char* out, size_t size, const char* format, va_list args);
int snprintf(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The same formatting without a limit: the text goes through `buffer` (of
// `size` bytes, not zero-terminated) to `piece` in pieces of up to `size`
// bytes. Gives the whole text's length.
int vformatInPieces(char* buffer, size_t size,
                    void (*piece)(const char* text, size_t count, void* context), void* context,
                    const char* format, va_list args) __attribute__((format(printf, 5, 0)));

DosFile* fopen(const char* name, const char* mode);
// A stream over a handle that is already open ("wb+" style, binary).
DosFile* fdopen(int handle, bool text);
int fclose(DosFile* file);
int fgetc(DosFile* file);
size_t fread(void* data, size_t size, size_t count, DosFile* file);
size_t fwrite(const void* data, size_t size, size_t count, DosFile* file);
int fputs(const char* text, DosFile* file);
int fflush(DosFile* file);
int fseek(DosFile* file, long offset, int whence);
long ftell(DosFile* file);
// The bytes that the DOS write calls of the stream said they wrote, in all:
// what a file written from its start must hold, whatever the drive did.
long bytesTaken(DosFile* file);
int ferror(DosFile* file);
int fileno(DosFile* file);
int remove(const char* name);
int rename(const char* from, const char* to);

}  // namespace dosc
