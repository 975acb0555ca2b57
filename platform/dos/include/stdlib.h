// The heap of the DOS build: first fit in the program's own segment.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* malloc(size_t size);
void free(void* block);
void exit(int status) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif
