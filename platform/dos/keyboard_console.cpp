// The keyboard, the console, the clock and the interrupt key as INT 21h
// (and, for console text in mode 10h, INT 10h) calls.
#include <stdarg.h>
#include <stdio.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/runtime.h"

namespace {

constexpr uint8_t graphicsMode = 0x10;
constexpr uint8_t consoleColour = 7;
constexpr uint8_t lastColumn = 79;
constexpr uint16_t standardOutput = 1;

// The interrupt key's handler: returns at once, so the interrupted service
// goes on.
extern "C" void ignoreBreak();
// The critical-error handler (INT 24h) for the editor's run: the DOS call
// fails (AL = 3), so that the command gives its own error ("ERROR: Creating
// output file." and the rest) instead of "Abort, Retry, Fail?" over the
// graphics screen, and the old file stays.
extern "C" void failCriticalError();
asm(R"(
    .text
    .globl ignoreBreak
ignoreBreak:
    iret
    .globl failCriticalError
failCriticalError:
    movb $3, %al
    iret
)");

// DOS's Ctrl-Break checking as the program found it (0xFF: not changed).
uint8_t breakCheckingAtStart = 0xFF;

void writeOut(const char* text, uint16_t length) {
    dos::Registers r;
    r.ax = 0x4000;
    r.bx = standardOutput;
    r.cx = length;
    r.dx = dos::offsetOf(text);
    dos::int21(r);
}

// Text mode: standard output, where a line end is CR LF.
void writeText(const char* text) {
    const char* run = text;
    for (const char* c = text; *c; ++c) {
        if (*c != '\n') continue;
        writeOut(run, static_cast<uint16_t>(c - run));
        writeOut("\r\n", 2);
        run = c + 1;
    }
    const char* end = run;
    while (*end) ++end;
    if (end > run) writeOut(run, static_cast<uint16_t>(end - run));
}

// Mode 10h: DOS output would draw in white there; the console's light grey
// cells are drawn through the BIOS at the displayed page's cursor.
void writeGraphics(const char* text, uint8_t page) {
    for (const char* c = text; *c; ++c) {
        uint8_t row, column;
        getCursor(page, &row, &column);
        switch (*c) {
            case '\r':
                column = 0;
                break;
            case '\n':
                column = 0;
                ++row;
                break;
            case '\b':
                if (column > 0) --column;
                break;
            case '\a':
                break;
            default:
                writeCharAttr(static_cast<uint8_t>(*c), consoleColour, page);
                if (column < lastColumn) {
                    ++column;
                } else {
                    column = 0;
                    ++row;
                }
        }
        setCursor(row, column, page);
    }
}

}  // namespace

uint8_t readKey() {
    if (dos::scripted()) return dos::nextScriptedKey();
    dos::Registers r;
    r.ax = 0x0700;
    dos::int21(r);
    return static_cast<uint8_t>(r.ax);
}

bool keyWaiting() {
    if (dos::scripted()) return dos::scriptedKeyWaiting();
    dos::Registers r;
    r.ax = 0x0B00;
    dos::int21(r);
    return static_cast<uint8_t>(r.ax) == 0xFF;
}

void consoleWrite(const char* format, ...) {
    char text[320];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    dos::Registers r;
    r.ax = 0x0F00;  // the mode in effect and the displayed page
    dos::int10(r);
    if ((r.ax & 0x7F) == graphicsMode)
        writeGraphics(text, static_cast<uint8_t>(r.bx >> 8));
    else
        writeText(text);
}

void sleepSeconds(int seconds) {
    if (dos::scripted()) return;
    // INT 21h AH=2Ch: DH holds the clock's seconds; count their changes.
    dos::Registers r;
    r.ax = 0x2C00;
    dos::int21(r);
    uint8_t last = static_cast<uint8_t>(r.dx >> 8);
    while (seconds > 0) {
        r = dos::Registers{};
        r.ax = 0x2C00;
        dos::int21(r);
        const uint8_t now = static_cast<uint8_t>(r.dx >> 8);
        if (now != last) {
            last = now;
            --seconds;
        }
    }
}

void ignoreInterruptKey() {
    dos::Registers r;
    r.ax = 0x2523;  // INT 23h vector := ignoreBreak
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&ignoreBreak));
    dos::int21(r);
    r = dos::Registers{};
    r.ax = 0x2524;  // INT 24h vector := failCriticalError
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&failCriticalError));
    dos::int21(r);
    r = dos::Registers{};
    r.ax = 0x3300;  // Ctrl-Break checking as it is, in DL
    dos::int21(r);
    breakCheckingAtStart = static_cast<uint8_t>(r.dx);
    r = dos::Registers{};
    r.ax = 0x3301;  // Ctrl-Break checking off
    r.dx = 0;
    dos::int21(r);
}

namespace dos {

// DOS itself puts the INT 23h and 24h vectors back from the program's PSP
// when it ends; Ctrl-Break checking is the program's to give back.
void restoreBreakChecking() {
    if (breakCheckingAtStart == 0xFF) return;
    Registers r;
    r.ax = 0x3301;
    r.dx = breakCheckingAtStart;
    int21(r);
}

}  // namespace dos
