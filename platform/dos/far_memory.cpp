// Far memory on DOS: blocks that DOS gives (INT 21h AH=48h) beyond the
// program's segment, reached by copying through ES or DS for the length of
// a string move. A .COM program first holds all of the memory DOS has; the
// first request gives back what lies past its 64 KB segment (AH=4Ah). The
// blocks still held go back to DOS (AH=49h) on every way out.
#include "platform/far_memory.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/runtime.h"

namespace {

constexpr uint16_t segmentParagraphs = 0x1000;
// The history; the font's rows and its table, those of a font Ctrl+F4 reads
// and the clipboard's; a larger block while one of them grows; and the
// block a console font goes through to and from GLYMPSF.COM.
constexpr int mostBlocks = 9;
// The most one string move takes, so that an offset below 16 never runs
// past the end of its segment.
constexpr uint32_t mostPerMove = 0xFFF0;

uint16_t heldBlocks[mostBlocks];
bool segmentOnly = false;

// The program keeps its own 64 KB and gives DOS the rest.
void keepSegmentOnly() {
    if (segmentOnly) return;
    segmentOnly = true;
    dos::Registers r;
    r.ax = dos::function(dos::dosResizeMemory);
    r.bx = segmentParagraphs;  // ES is the program's segment, its PSP
    dos::int21(r);
}

void freeBlock(uint16_t segment) {
    uint16_t ax = dos::function(dos::dosFreeMemory);
    asm volatile("push %%es\n\tmov %w1, %%es\n\tint $0x21\n\tpop %%es"
                 : "+a"(ax)
                 : "r"(segment)
                 : "memory", "cc");
}

// Where byte `at` of the block lies, as a segment and an offset below 16.
uint16_t segmentAt(FarBlock block, uint32_t at) {
    return static_cast<uint16_t>(block + (at >> 4));
}
uint16_t offsetAt(uint32_t at) {
    return static_cast<uint16_t>(at & 15);
}

void writeSome(uint16_t segment, uint16_t offset, const void* from, uint16_t bytes) {
    uint16_t words = bytes / 4, rest = bytes % 4;
    uint16_t source = dos::offsetOf(from);
    asm volatile(
        "push %%es\n\tmov %w[segment], %%es\n\tcld\n\trep movsl\n\tmov %w[rest], %%cx\n\t"
        "rep movsb\n\tpop %%es"
        : "+D"(offset), "+S"(source), "+c"(words)
        : [segment] "r"(segment), [rest] "r"(rest)
        : "memory");
}

void readSome(uint16_t segment, uint16_t offset, void* to, uint16_t bytes) {
    uint16_t words = bytes / 4, rest = bytes % 4;
    uint16_t target = dos::offsetOf(to);
    asm volatile(
        "push %%ds\n\tmov %w[segment], %%ds\n\tcld\n\trep movsl\n\tmov %w[rest], %%cx\n\t"
        "rep movsb\n\tpop %%ds"
        : "+S"(offset), "+D"(target), "+c"(words)
        : [segment] "r"(segment), [rest] "r"(rest)
        : "memory");
}

}  // namespace

uint32_t farBytesAvailable() {
    keepSegmentOnly();
    dos::Registers r;
    r.ax = dos::function(dos::dosAllocateMemory);
    r.bx = 0xFFFF;  // more than there can be: BX answers the most there is
    dos::int21(r);
    if (!r.carry) {
        // Some DOS gave it after all.
        freeBlock(r.ax);
        return 0xFFFFul * 16;
    }
    return static_cast<uint32_t>(r.bx) * 16;
}

FarBlock farAllocate(uint32_t bytes) {
    keepSegmentOnly();
    int free = 0;
    while (free < mostBlocks && heldBlocks[free] != 0) ++free;
    const uint32_t paragraphs = (bytes + 15) / 16;
    if (free == mostBlocks || paragraphs == 0 || paragraphs > 0xFFFF) return 0;
    dos::Registers r;
    r.ax = dos::function(dos::dosAllocateMemory);
    r.bx = static_cast<uint16_t>(paragraphs);
    dos::int21(r);
    if (r.carry || r.ax == 0) return 0;
    heldBlocks[free] = r.ax;
    return r.ax;
}

void farFree(FarBlock block) {
    if (block == 0) return;
    for (uint16_t& held : heldBlocks)
        if (held == block) {
            freeBlock(held);
            held = 0;
        }
}

void farWrite(FarBlock block, uint32_t at, const void* from, uint32_t bytes) {
    const uint8_t* source = static_cast<const uint8_t*>(from);
    while (bytes > 0) {
        const uint16_t part = static_cast<uint16_t>(bytes < mostPerMove ? bytes : mostPerMove);
        writeSome(segmentAt(block, at), offsetAt(at), source, part);
        at += part;
        source += part;
        bytes -= part;
    }
}

void farRead(FarBlock block, uint32_t at, void* to, uint32_t bytes) {
    uint8_t* target = static_cast<uint8_t*>(to);
    while (bytes > 0) {
        const uint16_t part = static_cast<uint16_t>(bytes < mostPerMove ? bytes : mostPerMove);
        readSome(segmentAt(block, at), offsetAt(at), target, part);
        at += part;
        target += part;
        bytes -= part;
    }
}

void farMove(FarBlock block, uint32_t to, uint32_t from, uint32_t bytes) {
    // Through a buffer of the segment's, from the end where the parts overlap
    // that way.
    uint8_t buffer[256];
    const bool down = to > from && to < from + bytes;
    while (bytes > 0) {
        const uint32_t part = bytes < sizeof buffer ? bytes : sizeof buffer;
        const uint32_t offset = down ? bytes - part : 0;
        farRead(block, from + offset, buffer, part);
        farWrite(block, to + offset, buffer, part);
        if (!down) {
            to += part;
            from += part;
        }
        bytes -= part;
    }
}

namespace dos {

void releaseFarMemory() {
    for (uint16_t& held : heldBlocks)
        if (held != 0) {
            freeBlock(held);
            held = 0;
        }
}

}  // namespace dos
