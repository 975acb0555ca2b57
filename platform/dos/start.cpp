// The start of a .COM program: DOS loads it at offset 100h of one segment
// that CS, DS, ES and SS all name. The start-up checks that the segment is
// whole (64 KB: code, data, heap and stack), sets the stack, clears the BSS,
// gives the heap the space between the BSS and the stack, splits the command
// tail into arguments and runs the program.
#include <stdint.h>

#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/libc/libc.h"
#include "platform/dos/runtime.h"
#include "platform/program.h"

extern "C" char __bss_end[];
extern "C" int dosStart();

asm(R"(
    .section .text.start,"ax",@progbits
    .globl _start
_start:
    cld
    # PSP:2 holds the first segment beyond the program's memory block.
    movw 2, %ax
    movw %cs, %bx
    subw %bx, %ax
    cmpw $0x1000, %ax
    jae 1f
    movw $tooLittleMemory, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21
1:
    movl $0xFFFC, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll dosStart
    movb $0x4C, %ah
    int $0x21

    .section .rodata.start,"a",@progbits
tooLittleMemory:
    .ascii "Not enough memory: the program needs a whole 64 KB segment.\r\n$"
)");

namespace {

// The deepest call chain the DOS tests reach (the preview's text page, or a
// save that replaces a file, its paths in buffers of a DOS path's 128 bytes)
// takes about 1.8 KB of stack; 2.7 KB leaves room over that, and the rest of
// the segment is heap, most of it the glyph store's windows (the glyphs, the
// table and the undo history lie beyond the segment, platform/far_memory.h).
constexpr uint16_t stackBytes = 0x0AB0;
constexpr uint16_t stackTop = 0xFFFC;
constexpr int maxArguments = 16;
constexpr uint16_t tailBytes = 128;

char tail[tailBytes + 1];
char* arguments[maxArguments + 1];

// Splits the command tail at blanks and tabs; a stretch in double quotes is
// one argument (without its quotes).
int splitArguments(const char* programName) {
    const uint16_t psp = dos::programSegment();
    uint8_t length = dos::peekFar(psp, dos::pspCommandTail);
    if (length > tailBytes - 1) length = tailBytes - 1;
    for (uint8_t i = 0; i < length; ++i)
        tail[i] = static_cast<char>(
            dos::peekFar(psp, static_cast<uint16_t>(dos::pspCommandTail + 1 + i)));
    tail[length] = 0;
    int count = 0;
    arguments[count++] = const_cast<char*>(programName);
    char* in = tail;
    while (*in && count < maxArguments) {
        while (*in == ' ' || *in == '\t') ++in;
        if (*in == 0 || *in == '\r') break;
        char* out = in;
        arguments[count++] = out;
        bool quoted = false;
        for (; *in && *in != '\r' && (quoted || (*in != ' ' && *in != '\t')); ++in) {
            if (*in == '"')
                quoted = !quoted;
            else
                *out++ = *in;
        }
        const bool more = *in == ' ' || *in == '\t';
        if (more) ++in;
        *out = 0;
        if (!more) break;
    }
    arguments[count] = nullptr;
    return count;
}

}  // namespace

// The short usage text, where the program has one (the test and bench
// programs do not).
extern const char programShortHelp[] __attribute__((weak));

namespace {

// /?, -? and /h (either case) as the only argument ask for the usage.
bool asksForHelp(int count) {
    if (count != 2) return false;
    const char* a = arguments[1];
    return (a[0] == '/' || a[0] == '-') && a[2] == 0 &&
           (a[1] == '?' || ((a[0] == '/') && (a[1] == 'h' || a[1] == 'H')));
}

}  // namespace

extern "C" int dosStart() {
    const uintptr_t heapStart = (reinterpret_cast<uintptr_t>(__bss_end) + 15) & ~uintptr_t{15};
    dosc::heapInit(reinterpret_cast<void*>(heapStart), stackTop - stackBytes - heapStart);
    // A helper that the editor runs leaves the key script and the screen
    // dump to the editor.
    if (programKind != ProgramKind::helper) dos::startAutomation();
    const int count = splitArguments(programKind == ProgramKind::loader   ? "GLYMLOAD"
                                     : programKind == ProgramKind::helper ? "GLYMPSF"
                                                                          : "GLYMORA");
    if (programShortHelp != nullptr && asksForHelp(count)) {
        consoleWrite("%s", programShortHelp);
        dos::endProgram(0);
    }
    dos::endProgram(programMain(count, arguments));
}

void showTitleLine(const char*, const TitleFacts&) {}

void reportNote(const char*) {}

// DOS programs have no window to close.
void setCloseIsKey(bool) {}

bool textScreenStaysInWindow() {
    return false;
}
