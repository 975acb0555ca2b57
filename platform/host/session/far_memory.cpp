// Far memory on Linux: plain memory.
#include "platform/far_memory.h"

#include <cstdlib>
#include <cstring>

namespace {

// A FarBlock holds the very pointer malloc returned, so casting back is enough.
unsigned char* memoryOf(FarBlock block) {
    return reinterpret_cast<unsigned char*>(block);
}

}  // namespace

uint32_t farBytesAvailable() {
    // A fixed ceiling, not a measurement; farAllocate can still return null.
    return UINT32_MAX;
}

FarBlock farAllocate(uint32_t bytes) {
    // malloc(0) may return null, which would look like failure.
    return reinterpret_cast<FarBlock>(std::malloc(bytes == 0 ? 1 : bytes));
}

void farFree(FarBlock block) {
    std::free(memoryOf(block));
}

void farWrite(FarBlock block, uint32_t at, const void* from, uint32_t bytes) {
    // memcpy requires valid pointers even for zero bytes.
    if (bytes) std::memcpy(memoryOf(block) + at, from, bytes);
}

void farRead(FarBlock block, uint32_t at, void* to, uint32_t bytes) {
    if (bytes) std::memcpy(to, memoryOf(block) + at, bytes);
}

void farMove(FarBlock block, uint32_t to, uint32_t from, uint32_t bytes) {
    // The two ranges may overlap, hence memmove.
    if (bytes) std::memmove(memoryOf(block) + to, memoryOf(block) + from, bytes);
}
