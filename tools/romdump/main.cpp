// ROMDUMP.COM: writes the adapter's ROM font tables (8x8, 8x14, 8x16, as
// INT 10h AX=1130h gives them) to the file named by its argument, so that the
// host's emulated adapter can draw with the very same sets.
#include <stdio.h>

#include "platform/bios.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

int programMain(int argc, char** argv) {
    if (argc != 2) return 1;
    FILE* file = fopen(argv[1], "wb");
    if (!file) return 1;
    const struct {
        uint8_t selector;
        size_t bytes;
    } tables[] = {{romFont8x8Selector, 256 * 8},
                  {romFont8x14Selector, 256 * 14},
                  {romFont8x16Selector, 256 * 16}};
    bool ok = true;
    for (const auto& t : tables) {
        const RomFont font = readRomFont(t.selector);
        uint8_t chunk[256];
        for (uint16_t at = 0; at < t.bytes; at = static_cast<uint16_t>(at + sizeof chunk)) {
            readRomFontRows(font, at, chunk, sizeof chunk);
            ok = fwrite(chunk, 1, sizeof chunk, file) == sizeof chunk && ok;
        }
    }
    return fclose(file) == 0 && ok ? 0 : 1;
}
