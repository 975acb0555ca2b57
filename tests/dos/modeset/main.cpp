// MODESET.COM: what another program does to the video mode, for the tests
// of the resident loader: "MODESET m" sets mode m (hexadecimal) through INT
// 10h AH=00h; "MODESET m F" then puts the BIOS's 8x16 ROM font back (AX=1114h
// in a text mode, as some programs do). The screen dump at its end shows the
// character generator.
#include <stdint.h>

#include "platform/bios.h"
#include "platform/dos/dos_calls.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

int programMain(int argc, char** argv) {
    if (argc < 2) return 2;
    uint8_t mode = 0;
    for (const char* c = argv[1]; *c; ++c)
        mode = static_cast<uint8_t>(mode * 16 + (*c <= '9' ? *c - '0' : (*c | 0x20) - 'a' + 10));
    setVideoMode(mode);
    if (argc == 3) {
        dos::Registers r;
        r.ax = 0x1114;
        dos::int10(r);
    }
    return 0;
}
