// The C streams of the DOS build: FILE over DOS file handles with a small
// buffer each, and formatting into memory.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#define EOF (-1)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2

typedef struct DosFile FILE;

#ifdef __cplusplus
extern "C" {
#endif

// Modes "rb" (read), "wb", "wb+" (binary, created or emptied) and "w", "w+"
// (text, created or emptied: every line feed is written as CR LF).
FILE* fopen(const char* name, const char* mode);
int fclose(FILE* file);
int fgetc(FILE* file);
size_t fread(void* data, size_t size, size_t count, FILE* file);
size_t fwrite(const void* data, size_t size, size_t count, FILE* file);
int fputs(const char* text, FILE* file);
int fflush(FILE* file);
int fseek(FILE* file, long offset, int whence);
long ftell(FILE* file);
int ferror(FILE* file);
int remove(const char* name);
int rename(const char* from, const char* to);
int fileno(FILE* file);

// Formats %c %s %d %i %u %x %X %ld %lu with the flags - and 0, a width and a
// precision (either may be *), and %%.
int snprintf(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int vsnprintf(char* out, size_t size, const char* format, va_list args);

#ifdef __cplusplus
}
#endif
