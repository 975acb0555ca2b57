// The C library's names in the DOS build, for the core and the compiler
// (which calls memcpy, memset and memmove on its own).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/dos/libc/libc.h"
#include "platform/dos/runtime.h"

extern "C" {

// The dosc:: prefix matters in each of these forwarders: without it the name would mean the
// function being defined, which would then call itself without end.
void* memcpy(void* to, const void* from, size_t count) {
    return dosc::memcpy(to, from, count);
}
void* memmove(void* to, const void* from, size_t count) {
    return dosc::memmove(to, from, count);
}
void* memset(void* to, int value, size_t count) {
    return dosc::memset(to, value, count);
}
int memcmp(const void* a, const void* b, size_t count) {
    return dosc::memcmp(a, b, count);
}
size_t strlen(const char* text) {
    return dosc::strlen(text);
}
int strcmp(const char* a, const char* b) {
    return dosc::strcmp(a, b);
}
int strncmp(const char* a, const char* b, size_t count) {
    return dosc::strncmp(a, b, count);
}
char* strchr(const char* text, int character) {
    return dosc::strchr(text, character);
}
char* strrchr(const char* text, int character) {
    return dosc::strrchr(text, character);
}
// Gives null when no free block is large enough. A size of 0 still takes a small block, which must
// be freed like the others.
void* malloc(size_t size) {
    return dosc::malloc(size);
}
void free(void* block) {
    dosc::free(block);
}
// Declared noreturn in stdlib.h, so callers are compiled without code after the call and
// endProgram must not come back.
void exit(int status) {
    dos::endProgram(status);
}
int vsnprintf(char* out, size_t size, const char* format, va_list args) {
    return dosc::vsnprintf(out, size, format, args);
}
// Variable arguments cannot be handed on as they are, so they are collected into a va_list for
// dosc::vsnprintf. The result is the length of the full text: a value of size or more means that
// the output was cut.
int snprintf(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = dosc::vsnprintf(out, size, format, args);
    va_end(args);
    return length;
}
// FILE is a typedef of DosFile, so stream pointers pass between the C names and dosc without a
// cast.
FILE* fopen(const char* name, const char* mode) {
    return dosc::fopen(name, mode);
}
int fclose(FILE* file) {
    return dosc::fclose(file);
}
int fgetc(FILE* file) {
    return dosc::fgetc(file);
}
size_t fread(void* data, size_t size, size_t count, FILE* file) {
    return dosc::fread(data, size, count, file);
}
size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    return dosc::fwrite(data, size, count, file);
}
int fputs(const char* text, FILE* file) {
    return dosc::fputs(text, file);
}
int fflush(FILE* file) {
    return dosc::fflush(file);
}
// whence goes through unchanged because SEEK_SET, SEEK_CUR and SEEK_END have the same values, 0 to
// 2, as the constants in libc.h.
int fseek(FILE* file, long offset, int whence) {
    return dosc::fseek(file, offset, whence);
}
long ftell(FILE* file) {
    return dosc::ftell(file);
}
int ferror(FILE* file) {
    return dosc::ferror(file);
}
int fileno(FILE* file) {
    return dosc::fileno(file);
}
int remove(const char* name) {
    return dosc::remove(name);
}
int rename(const char* from, const char* to) {
    return dosc::rename(from, to);
}

}  // extern "C"
