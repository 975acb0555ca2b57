// The ROM fonts file (GLYM_ROM_FONTS): a file of exactly the three sets is
// taken, anything else refused with the fonts in use left as they were.
//
// Input: the content of the file.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/host/adapter/rom_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetMemoryFile(data, size);
    static uint8_t before[256 * (8 + 14 + 16)];
    const host::RomFonts& fonts = host::romFonts();
    memcpy(before, fonts.font8x8, 256 * 8);
    memcpy(before + 256 * 8, fonts.font8x14, 256 * 14);
    memcpy(before + 256 * 22, fonts.font8x16, 256 * 16);
    const host::Failure failed = host::loadRomFontsFile("font.fnt");
    const bool taken = !failed;
    const std::string error = failed ? failed->message() : "";
    const host::RomFonts& now = host::romFonts();
    if (taken != (size == sizeof before)) abort();
    if (taken != error.empty()) abort();
    const uint8_t* want = taken ? data : before;
    if (memcmp(now.font8x8, want, 256 * 8) != 0 ||
        memcmp(now.font8x14, want + 256 * 8, 256 * 14) != 0 ||
        memcmp(now.font8x16, want + 256 * 22, 256 * 16) != 0)
        abort();
    return 0;
}
