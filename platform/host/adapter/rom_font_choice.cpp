// Which ROM font tables the emulated BIOS uses: the built-in ones or those
// of a file (another adapter's, so that screens can be compared exactly).
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/host/adapter/rom_fonts.h"

namespace host {

namespace {

constexpr size_t bytes8x8 = 256 * 8, bytes8x14 = 256 * 14, bytes8x16 = 256 * 16;

RomFonts& chosen() {
    static RomFonts fonts{romFont8x8, romFont8x14, romFont8x16};
    return fonts;
}

}  // namespace

const RomFonts& romFonts() {
    return chosen();
}

Failure loadRomFontsFile(const std::string& path) {
    static std::vector<uint8_t> tables(bytes8x8 + bytes8x14 + bytes8x16);
    // Read apart first: a file refused leaves the fonts in use as they were.
    std::vector<uint8_t> read(tables.size());
    std::FILE* file = openFileForReading(path.c_str());
    if (!file) return Error{"cannot read the ROM fonts " + path, "", path};
    const size_t got = std::fread(read.data(), 1, read.size(), file);
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (got != read.size() || longer)
        return Error{"the ROM fonts " + path + " are not 9728 bytes (8x8, 8x14 and 8x16 sets)", "",
                     path};
    tables = read;
    chosen() = {tables.data(), tables.data() + bytes8x8, tables.data() + bytes8x8 + bytes8x14};
    return std::nullopt;
}

}  // namespace host
