// The system calls behind linux_console.cpp, replaceable so that tests can
// stand in for a virtual console without touching the real one.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace host {

struct ConsoleCalls {
    int (*isTerminal)(int fd);
    int (*ioctl)(int fd, unsigned long request, void* argument);
    ssize_t (*write)(int fd, const void* data, size_t size);
};

// The descriptor that every console call goes to: standard output.
constexpr int consoleDescriptor = 1;
// Every glyph goes to the kernel in a slot of this many rows, the rows below
// its height zero.
constexpr int consoleGlyphSlotRows = 32;

// Puts `calls` in place of the real ones and gives back those it replaced.
ConsoleCalls setConsoleCalls(const ConsoleCalls& calls);

}  // namespace host
