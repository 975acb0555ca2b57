// A first-fit heap over one arena: every block starts with a header that
// gives its size and whether it is free; neighbouring free blocks merge when
// one of them is freed.
#include "platform/dos/libc/libc.h"
#include "platform/dos/libc/libc_testing.h"

namespace dosc {

namespace {

struct Block {
    size_t size;  // bytes after the header
    bool free;
    Block* next;  // the block behind this one in the arena, or null
};

constexpr size_t alignment = sizeof(void*);

Block* first = nullptr;

size_t roundUp(size_t size) {
    return (size + alignment - 1) & ~(alignment - 1);
}

}  // namespace

void heapInit(void* arena, size_t bytes) {
    first = nullptr;
    if (bytes <= sizeof(Block) + alignment) return;
    first = static_cast<Block*>(arena);
    first->size = (bytes - sizeof(Block)) & ~(alignment - 1);
    first->free = true;
    first->next = nullptr;
}

void* malloc(size_t size) {
    if (size == 0) size = 1;
    size = roundUp(size);
    for (Block* b = first; b; b = b->next) {
        if (!b->free || b->size < size) continue;
        // Split when the rest can hold a header and a little more.
        if (b->size >= size + sizeof(Block) + alignment) {
            Block* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(b + 1) + size);
            rest->size = b->size - size - sizeof(Block);
            rest->free = true;
            rest->next = b->next;
            b->next = rest;
            b->size = size;
        }
        b->free = false;
        return b + 1;
    }
    return nullptr;
}

void free(void* block) {
    if (!block) return;
    Block* b = static_cast<Block*>(block) - 1;
    b->free = true;
    // Merge with the free blocks around it, so that the arena does not crumble.
    for (Block* p = first; p; p = p->next) {
        while (p->free && p->next && p->next->free) {
            p->size += sizeof(Block) + p->next->size;
            p->next = p->next->next;
        }
    }
}

size_t heapFreeBytes() {
    size_t bytes = 0;
    for (Block* b = first; b; b = b->next)
        if (b->free) bytes += b->size;
    return bytes;
}

}  // namespace dosc
