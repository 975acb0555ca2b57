// Memory and string functions. The block moves go through the processor's
// string instructions, four bytes at a time where they can (the undo
// history moves whole steps, the drawing whole rows); the same instructions
// serve the host build of this library for its tests.
#include "platform/dos/libc/libc.h"

namespace dosc {

namespace {

// Forward: `count` / 4 double words, then the bytes left.
void copyForward(unsigned char* d, const unsigned char* s, size_t count) {
    size_t words = count / 4, bytes = count % 4;
    asm volatile("cld\n\trep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
}

}  // namespace

void* memcpy(void* to, const void* from, size_t count) {
    copyForward(static_cast<unsigned char*>(to), static_cast<const unsigned char*>(from), count);
    return to;
}

void* memmove(void* to, const void* from, size_t count) {
    unsigned char* d = static_cast<unsigned char*>(to);
    const unsigned char* s = static_cast<const unsigned char*>(from);
    if (d <= s || d >= s + count) {
        copyForward(d, s, count);
    } else if (count > 0) {
        // Overlapping, the destination above: from the last byte down.
        unsigned char* dLast = d + count - 1;
        const unsigned char* sLast = s + count - 1;
        asm volatile("std\n\trep movsb\n\tcld"
                     : "+D"(dLast), "+S"(sLast), "+c"(count)
                     :
                     : "memory");
    }
    return to;
}

void* memset(void* to, int value, size_t count) {
    unsigned char* d = static_cast<unsigned char*>(to);
    const uint32_t byte = static_cast<unsigned char>(value);
    uint32_t pattern = byte * 0x01010101u;
    size_t words = count / 4, bytes = count % 4;
    asm volatile("cld\n\trep stosl" : "+D"(d), "+c"(words) : "a"(pattern) : "memory");
    asm volatile("rep stosb" : "+D"(d), "+c"(bytes) : "a"(pattern) : "memory");
    return to;
}

int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    if (count == 0) return 0;
    // repe cmpsb stops just past the first pair that differs (or at the end).
    asm volatile("cld\n\trepe cmpsb" : "+S"(x), "+D"(y), "+c"(count) : : "memory", "cc");
    const unsigned char p = x[-1], q = y[-1];
    return p == q ? 0 : p < q ? -1 : 1;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

int strcmp(const char* a, const char* b) {
    return strncmp(a, b, static_cast<size_t>(-1));
}

int strncmp(const char* a, const char* b, size_t count) {
    for (; count--; ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(*a);
        const unsigned char y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

char* strchr(const char* text, int character) {
    for (;; ++text) {
        if (*text == static_cast<char>(character)) return const_cast<char*>(text);
        if (*text == 0) return nullptr;
    }
}

char* strrchr(const char* text, int character) {
    const char* found = nullptr;
    for (;; ++text) {
        if (*text == static_cast<char>(character)) found = text;
        if (*text == 0) return const_cast<char*>(found);
    }
}

}  // namespace dosc
