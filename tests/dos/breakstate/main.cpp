// BRKSTATE.COM: DOS's Ctrl-Break checking (INT 21h AX=3300h/3301h) for the
// DOS tests, as DOS's own BREAK command gives it where a shell has one:
// "BRKSTATE ON" and "BRKSTATE OFF" set it, "BRKSTATE" prints
// "BREAK is on" or "BREAK is off".
#include <stdint.h>

#include "platform/dos/dos_calls.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

int programMain(int argc, char** argv) {
    dos::Registers r;
    if (argc == 2) {
        const bool on = argv[1][0] == 'O' && argv[1][1] == 'N';
        r.ax = 0x3301;
        r.dx = on ? 1 : 0;
        dos::int21(r);
        return 0;
    }
    r.ax = 0x3300;
    dos::int21(r);
    // Through DOS itself (AH=40h), whatever video mode the last program left.
    static const char on[] = "BREAK is on\r\n", off[] = "BREAK is off\r\n";
    const char* text = (r.dx & 0xFF) ? on : off;
    dos::Registers w;
    w.ax = 0x4000;
    w.bx = 1;
    w.cx = static_cast<uint16_t>((r.dx & 0xFF) ? sizeof on - 1 : sizeof off - 1);
    w.dx = dos::offsetOf(text);
    dos::int21(w);
    return 0;
}
