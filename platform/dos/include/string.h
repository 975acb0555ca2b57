// Memory and string functions of the DOS build.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* memcpy(void* to, const void* from, size_t count);
// The two ranges may overlap here, unlike with memcpy: when the destination starts inside the
// source, the bytes are copied from the last one down.
void* memmove(void* to, const void* from, size_t count);
void* memset(void* to, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);
size_t strlen(const char* text);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t count);
char* strchr(const char* text, int character);
// A character of 0 finds the terminator.
char* strrchr(const char* text, int character);

#ifdef __cplusplus
}
#endif
