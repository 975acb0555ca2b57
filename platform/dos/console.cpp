// The console: formatted text to standard output through INT 21h, and in
// mode 10h drawn through the video BIOS at the displayed page's cursor.
#include <stdarg.h>
#include <stddef.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/libc/libc.h"

namespace {

constexpr uint8_t consoleColour = 7;
constexpr uint8_t lastColumn = 79;

void writeOut(const char* text, uint16_t length) {
    dos::Registers r;
    r.ax = dos::function(dos::dosWrite);
    r.bx = dos::standardOutput;
    r.cx = length;
    r.dx = dos::offsetOf(text);
    dos::int21(r);
}

// Text mode: standard output, where a line end is CR LF.
void writeText(const char* text, size_t count, void*) {
    const char* run = text;
    const char* end = text + count;
    for (const char* c = text; c < end; ++c) {
        if (*c != '\n') continue;
        writeOut(run, static_cast<uint16_t>(c - run));
        writeOut("\r\n", 2);
        run = c + 1;
    }
    if (end > run) writeOut(run, static_cast<uint16_t>(end - run));
}

// Mode 10h: DOS output would draw in white there; the console's light grey
// cells are drawn through the BIOS at the displayed page's cursor.
void writeGraphics(const char* text, size_t count, void* context) {
    const uint8_t page = *static_cast<const uint8_t*>(context);
    for (const char* c = text; c < text + count; ++c) {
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

// Any length of text goes out, a buffer's worth at a time.
void consoleWrite(const char* format, ...) {
    // The mode in effect and the displayed page, as AH=0Fh gives them, from
    // the BIOS data area.
    const bool graphics =
        dos::peekFar(dos::biosDataSegment, dos::biosVideoMode) == dos::graphicsMode10h;
    uint8_t page = dos::peekFar(dos::biosDataSegment, dos::biosActivePage);
    char buffer[128];
    va_list args;
    va_start(args, format);
    dosc::vformatInPieces(buffer, sizeof buffer, graphics ? writeGraphics : writeText, &page,
                          format, args);
    va_end(args);
}
