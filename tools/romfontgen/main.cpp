// Builds the emulated adapter's ROM font tables (code page 437 in 8x8, 8x14
// and 8x16) from installed font files and writes them as C++ source.
//
// 8x16 comes straight from a PSF console font in code page order. 8x14 and
// 8x8 are rasterized from pixel-outline TrueType fonts, each code taken
// through its Unicode character; codes the outline font lacks come from a
// PSF font with a Unicode table.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "tools/romfontgen/outline_font.h"
#include "tools/romfontgen/psf_font.h"

namespace romfontgen {
namespace {

constexpr int kGlyphCount = 256;
constexpr int kCellWidth = 8;
constexpr int kEgaPixelsPerEm = 16;
constexpr int kCgaPixelsPerEm = 8;

// NUL, space and no-break space show nothing.
bool isBlankCode(int code) {
    return code == 0x00 || code == 0x20 || code == 0xFF;
}

struct Options {
    const char* out = nullptr;
    const char* vga16 = nullptr;
    const char* ega = nullptr;
    const char* cga = nullptr;
    const char* fallback14 = nullptr;
    const char* fallback8 = nullptr;
};

void usage() {
    std::fprintf(stderr,
                 "usage: romfontgen --out FILE.cpp --vga16 FONT.psf[.gz] --ega FONT.ttf "
                 "--cga FONT.ttf [--fallback14 FONT.psf[.gz]] [--fallback8 FONT.psf[.gz]]\n");
}

bool parseOptions(int argc, char** argv, Options& options) {
    struct Flag {
        const char* name;
        const char** value;
    };
    const Flag flags[] = {{"--out", &options.out},
                          {"--vga16", &options.vga16},
                          {"--ega", &options.ega},
                          {"--cga", &options.cga},
                          {"--fallback14", &options.fallback14},
                          {"--fallback8", &options.fallback8}};
    for (int i = 1; i < argc; i += 2) {
        const Flag* match = nullptr;
        for (const Flag& flag : flags)
            if (std::strcmp(argv[i], flag.name) == 0) match = &flag;
        if (!match) {
            std::fprintf(stderr, "romfontgen: unknown argument '%s'\n", argv[i]);
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "romfontgen: %s needs a value\n", argv[i]);
            return false;
        }
        *match->value = argv[i + 1];
    }
    // The fallback fonts are needed only when an outline font lacks a glyph.
    for (const Flag& flag : flags) {
        if (flag.value == &options.fallback14 || flag.value == &options.fallback8) continue;
        if (!*flag.value) {
            std::fprintf(stderr, "romfontgen: %s is missing\n", flag.name);
            return false;
        }
    }
    return true;
}

bool fail(const std::string& message) {
    std::fprintf(stderr, "romfontgen: %s\n", message.c_str());
    return false;
}

std::string codeName(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "code %02Xh (U+%04X)", code,
                  static_cast<unsigned>(cp437Characters[code]));
    return text;
}

bool isEmpty(const uint8_t* cell, int height) {
    for (int row = 0; row < height; ++row)
        if (cell[row]) return false;
    return true;
}

bool openPsf(const char* path, int height, PsfFont& font) {
    std::string error;
    if (!readPsfFont(path, font, error)) return fail(error);
    if (font.width != kCellWidth || font.height != height)
        return fail(std::string(path) + ": glyphs are " + std::to_string(font.width) + "x" +
                    std::to_string(font.height) + ", not 8x" + std::to_string(height));
    return true;
}

// The 8x16 set: glyph n of the console font is code n.
bool buildFromConsoleFont(const char* path, std::vector<uint8_t>& table) {
    constexpr int kHeight = 16;
    PsfFont font;
    if (!openPsf(path, kHeight, font)) return false;
    if (font.glyphCount < kGlyphCount)
        return fail(std::string(path) + ": only " + std::to_string(font.glyphCount) + " glyphs");
    // Where the font lists Unicode characters, they must agree with code page
    // 437, or this is a font in some other order.
    if (font.hasUnicodeTable) {
        for (int code = 1; code < kGlyphCount; ++code) {
            int glyph = font.glyphFor(cp437Characters[code]);
            if (glyph >= 0 && glyph != code && !isBlankCode(code))
                return fail(std::string(path) + ": not in code page 437 order: " + codeName(code) +
                            " is glyph " + std::to_string(glyph));
        }
    }
    table.assign(kGlyphCount * kHeight, 0);
    for (int code = 0; code < kGlyphCount; ++code) {
        if (isBlankCode(code)) continue;
        const uint8_t* glyph = font.glyph(code);
        if (isEmpty(glyph, kHeight))
            return fail(std::string(path) + ": " + codeName(code) + " is blank");
        std::memcpy(&table[code * kHeight], glyph, kHeight);
    }
    return true;
}

// A set rasterized from an outline font, with the gaps filled from a PSF font.
bool buildFromOutlineFont(const char* outlinePath, int pixelsPerEm, const char* fallbackPath,
                          int height, std::vector<uint8_t>& table, std::vector<int>& fromFallback) {
    OutlineFont outline;
    std::string error;
    if (!outline.open(outlinePath, pixelsPerEm, error)) return fail(error);
    PsfFont fallback;
    if (fallbackPath) {
        if (!openPsf(fallbackPath, height, fallback)) return false;
        if (!fallback.hasUnicodeTable)
            return fail(std::string(fallbackPath) + ": has no Unicode table");
    }

    table.assign(kGlyphCount * height, 0);
    for (int code = 0; code < kGlyphCount; ++code) {
        if (isBlankCode(code)) continue;
        char32_t character = cp437Characters[code];
        uint8_t* cell = &table[code * height];
        OutlineFont::Result result = outline.renderCell(character, height, cell, error);
        if (result == OutlineFont::Result::Failed) return fail(error);
        if (result == OutlineFont::Result::Drawn && !isEmpty(cell, height)) continue;
        int glyph = fallbackPath ? fallback.glyphFor(character) : -1;
        if (glyph < 0 || isEmpty(fallback.glyph(glyph), height))
            return fail(
                "cannot fill " + codeName(code) + " of the 8x" + std::to_string(height) + " set: " +
                (fallbackPath
                     ? std::string("neither ") + outlinePath + " nor " + fallbackPath + " has it"
                     : std::string(outlinePath) + " lacks it and no fallback font was given"));
        std::memcpy(cell, fallback.glyph(glyph), height);
        fromFallback.push_back(code);
    }
    return true;
}

void writeTable(FILE* out, const char* name, const std::vector<uint8_t>& table, int height) {
    std::fprintf(out, "const uint8_t %s[256 * %d] = {\n", name, height);
    for (int code = 0; code < kGlyphCount; ++code) {
        std::fprintf(out, "    ");
        for (int row = 0; row < height; ++row)
            std::fprintf(out, "0x%02X,%s", table[code * height + row], row + 1 < height ? " " : "");
        std::fprintf(out, "  // %02Xh\n", code);
    }
    std::fprintf(out, "};\n\n");
}

bool writeSource(const char* path, const std::vector<uint8_t>& font8,
                 const std::vector<uint8_t>& font14, const std::vector<uint8_t>& font16) {
    // Written beside the target and renamed, so a failed run leaves no
    // half-written file that the build would take as up to date.
    std::string temporary = std::string(path) + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) return fail("cannot create " + temporary + ": " + std::strerror(errno));
    std::fprintf(out,
                 "// Generated by tools/romfontgen from the installed font packages; do not edit.\n"
                 "#include \"platform/host/adapter/rom_fonts.h\"\n\n"
                 "namespace host {\n\n"
                 "// clang-format off\n");
    writeTable(out, "romFont8x8", font8, 8);
    writeTable(out, "romFont8x14", font14, 14);
    writeTable(out, "romFont8x16", font16, 16);
    std::fprintf(out, "// clang-format on\n\n}  // namespace host\n");
    bool ok = !std::ferror(out);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::remove(temporary.c_str());
        return fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot rename " + temporary + " to " + path + ": " + std::strerror(errno));
    }
    return true;
}

void reportFallback(const char* set, const char* source, const std::vector<int>& codes) {
    if (codes.empty()) return;
    std::printf("romfontgen: %s codes taken from %s:", set, source);
    for (int code : codes) std::printf(" %02Xh", code);
    std::printf("\n");
}

}  // namespace
}  // namespace romfontgen

int main(int argc, char** argv) {
    using namespace romfontgen;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    std::vector<uint8_t> font8, font14, font16;
    std::vector<int> fallback8, fallback14;
    if (!buildFromConsoleFont(options.vga16, font16)) return 1;
    if (!buildFromOutlineFont(options.ega, kEgaPixelsPerEm, options.fallback14, 14, font14,
                              fallback14))
        return 1;
    if (!buildFromOutlineFont(options.cga, kCgaPixelsPerEm, options.fallback8, 8, font8, fallback8))
        return 1;
    if (!writeSource(options.out, font8, font14, font16)) return 1;
    reportFallback("8x14", options.fallback14, fallback14);
    reportFallback("8x8", options.fallback8, fallback8);
    return 0;
}
