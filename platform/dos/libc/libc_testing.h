// What the tests of the DOS C library look at; the programs never use it.
#pragma once

#include <stddef.h>

namespace dosc {

// Bytes in free blocks of the heap.
size_t heapFreeBytes();

}  // namespace dosc
