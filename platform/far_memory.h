// Memory beyond the program's own: on DOS, blocks that DOS gives beyond the
// program's 64 KB segment (INT 21h AH=48h), which the program reaches only by
// copying to and from its own memory; on Linux plain memory. What the editor
// keeps in quantity and reaches a piece at a time (the undo history) lives
// here, so that the DOS program's segment keeps its room for the rest.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A block; 0 is none.
typedef uintptr_t FarBlock;

// The most bytes one block may have now (on DOS the largest free block; on
// Linux no limit below the address space).
uint32_t farBytesAvailable();
// A block of `bytes`, or 0 when it cannot be had. Every block still held is
// given back when the program ends, whichever way it ends.
FarBlock farAllocate(uint32_t bytes);
void farFree(FarBlock block);
// `bytes` bytes to and from the block at `at`; the caller keeps within it.
void farWrite(FarBlock block, uint32_t at, const void* from, uint32_t bytes);
void farRead(FarBlock block, uint32_t at, void* to, uint32_t bytes);
// `bytes` bytes within the block from `from` to `to`; the two may overlap.
void farMove(FarBlock block, uint32_t to, uint32_t from, uint32_t bytes);
