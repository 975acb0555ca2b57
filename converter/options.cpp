/*
 * Turns the argument list into Options in one pass from left to right, then checks what only the
 * whole line can tell: which options go together and how many files are named. The first mistake
 * ends the pass through usageError, and its status goes straight back to the caller; an empty
 * result means the run goes on. Numbers go through one helper that gives 0 for anything it
 * refuses, the same 0 that Options holds for an option not given.
 */
#include "converter/options.h"

#include <cstdio>
#include <string_view>

#include "converter/messages.h"

#ifndef GLYM_VERSION
// Stands in when the build defines no version; whatever the build defines must be a string literal
// or C string too, as --version prints it with %s.
#define GLYM_VERSION "unknown"
#endif

namespace converter {

namespace {

using fontformats::Format;

// Printed with fputs, so a percent sign needs no doubling, but the last newline must be in the
// text. The ranges here and in the error messages are written by hand, while the checks use the
// fontformats constants: change them together.
constexpr char helpText[] =
    "Usage: glymconv [options] INPUT OUTPUT\n"
    "       glymconv --info INPUT\n"
    "       glymconv --into ART.xb FONT OUTPUT.xb\n"
    "       glymconv --height N [--charset SET] OUTLINE.ttf OUTPUT\n"
    "Converts a font of glyphs 8 pixels wide and 1 to 32 rows high, keeping its\n"
    "glyphs, their order and their Unicode characters wherever OUTPUT can hold them.\n"
    "The formats come from the file names (any case); - is standard input or output.\n"
    "\n"
    "Formats:\n"
    "  .fnt              the editor's font file: 256 glyphs in code page 437 order (fnt)\n"
    "  .psf, .psf.gz     console font, PSF2 with a Unicode table;     (psf)\n"
    "                    PSF1 and PSF2 read, gzipped or not, any glyph count\n"
    "  .bdf              X bitmap font, BDF 2.1, Unicode encodings    (bdf)\n"
    "  .png              sheet of 16 cells across of 8 x H pixels, with the table (png)\n"
    "  .c, .h            C source, as the editor exports it; written only (c)\n"
    "  .fNN, .bin, .raw  raw rows, 256 or 512 x H bytes; H is NN or from the size (raw)\n"
    "  .ttf, .otf, .ttc  TrueType or OpenType font: made into glyphs of 8 x --height,\n"
    "                    its line and block characters drawn for the cell; read only\n"
    "                    (ttf)\n"
    "  .xb               XBIN art: its font of 256 or 512 glyphs read; written only\n"
    "                    with --into (xb)\n"
    "  .com              a DOS program that installs the font when run, holding what a\n"
    "                    .fnt holds (--to fnt only); written only\n"
    "\n"
    "Options:\n"
    "  --from FORMAT     read INPUT in FORMAT (fnt, psf, bdf, png, raw, xb, ttf)\n"
    "  --to FORMAT       write OUTPUT in FORMAT (fnt, psf, bdf, png, c, raw)\n"
    "  --height N        rows a glyph of raw INPUT (1 to 32), or of the glyphs made\n"
    "                    of an outline INPUT (8 to 32)\n"
    "  --charset SET     the characters made of an outline INPUT: cp437 (the default:\n"
    "                    256 in code page 437 order), or the console's latin1, latin2,\n"
    "                    cyrillic, greek (256 each) or union (512)\n"
    "  --size PX         the outline font's pixel size (4 to 96) rather than the one\n"
    "                    that fits the cell\n"
    "  --baseline ROW    the rows above its baseline (1 to the height) rather than\n"
    "                    the ones that fit\n"
    "  --psf1            write PSF version 1 rather than 2\n"
    "  --table-from FONT take the Unicode table (and glyph count) from FONT\n"
    "  --cp437           for .fnt and .c: place the glyphs by their characters\n"
    "                    into code page 437 order\n"
    "  --first-256       for .fnt and .c: take glyphs 0 to 255 as they stand\n"
    "  --info            tell what INPUT holds; nothing is written\n"
    "  --into ART.xb     write a copy of the XBIN art ART.xb with its font replaced\n"
    "                    by FONT (of the art's height and glyph count)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "A font that .fnt or .c cannot hold whole (more than 256 glyphs, or not in\n"
    "code page 437 order) is refused unless --cp437 or --first-256 says how.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage.\n";

// A number of at most two digits from `least` to `most`, or 0.
int number(std::string_view value, int least, int most) {
    int n = 0;
    // Empty text and three or more characters are refused whatever they hold, so "016" fails where
    // "08" gives 8.
    bool digits = !value.empty() && value.size() <= 2;
    for (char c : value) {
        if (c < '0' || c > '9') digits = false;
        n = n * 10 + (c - '0');
    }
    // For "16" n goes 1, then 16. For a height, "40" is above 32 and gives 0, and so does "-5", as
    // the minus is no digit. Since 0 means refused, `least` must be 1 or more.
    return digits && n >= least && n <= most ? n : 0;
}

}  // namespace

std::optional<int> parse(int argc, char** argv, Options& o) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A lone "-" counts as a file name, and after "--" so does every argument, which lets a
        // name begin with a dash.
        if (optionsEnd || arg == "-" || arg.substr(0, 2) != "--") {
            if (!optionsEnd && arg.size() > 1 && arg[0] == '-' && arg != "-")
                return usageError("unknown option " + std::string(arg));
            o.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        std::string_view name = arg, value;
        bool hasValue = false;
        // Only the first equals sign splits: "--into=a=b.xb" gives the name "--into" and the value
        // "a=b.xb".
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // Gives the text after the equals sign, even when empty, or else the next argument,
        // whatever it looks like. Moving i on here keeps the loop from reading that argument again
        // as an option or a file.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        // Ends the run at once: arguments after it are not looked at, but a mistake before it has
        // already been reported.
        if (name == "--help" && !hasValue) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (name == "--version" && !hasValue) {
            std::printf(
                "glymconv (Glymora) %s\nLicence GPL-2.0-or-later: free to change and share; "
                "no warranty.\n",
                GLYM_VERSION);
            return 0;
        }
        // The options without a value test !hasValue, so "--psf1=1" matches no branch and ends as
        // an unknown option.
        if (name == "--psf1" && !hasValue) {
            o.psf1 = true;
        } else if (name == "--info" && !hasValue) {
            o.info = true;
        } else if ((name == "--cp437" || name == "--first-256") && !hasValue) {
            const auto way = name == "--cp437" ? fontformats::Cp437Way::asStored
                                               : fontformats::Cp437Way::firstGlyphs;
            // Repeating the same option is harmless; only the other one after it is refused.
            if (o.cp437 && *o.cp437 != way)
                return usageError("give --cp437 or --first-256, not both");
            o.cp437 = way;
        } else if (name == "--into") {
            // An empty name is refused because an empty `into` means the option was not given, and
            // "--into=" would otherwise pass unnoticed. The same holds for --table-from.
            if (!takeValue() || value.empty()) return usageError("--into needs an XBIN file");
            o.into = std::string(value);
        } else if (name == "--table-from") {
            if (!takeValue() || value.empty()) return usageError("--table-from needs a font");
            o.tableFrom = std::string(value);
        } else if (name == "--from" || name == "--to") {
            if (!takeValue()) return usageError(std::string(name) + " needs a format");
            std::optional<Format> f = fontformats::formatFromWord(value);
            if (!f) return usageError("unknown format " + std::string(value));
            (name == "--from" ? o.from : o.to) = f;
        } else if (name == "--height") {
            if (!takeValue()) return usageError("--height needs a number");
            // The height is held to 1 to 32 whatever the input is; the narrower range the help
            // gives for outline fonts is not checked here.
            const int h = number(value, 1, fontformats::maxHeight);
            if (h == 0) return usageError("--height takes 1 to 32, not " + std::string(value));
            o.height = h;
        } else if (name == "--size") {
            if (!takeValue()) return usageError("--size needs a number");
            o.pixelSize =
                number(value, fontformats::minOutlinePixels, fontformats::maxOutlinePixels);
            if (o.pixelSize == 0)
                return usageError("--size takes 4 to 96 pixels, not " + std::string(value));
        } else if (name == "--baseline") {
            if (!takeValue()) return usageError("--baseline needs a number");
            o.baseline = number(value, 1, fontformats::maxHeight);
            if (o.baseline == 0)
                return usageError("--baseline takes 1 to 32 rows, not " + std::string(value));
        } else if (name == "--charset") {
            if (!takeValue()) return usageError("--charset needs a set");
            o.charset = fontformats::charsetFromWord(value);
            if (!o.charset)
                return usageError("unknown character set " + std::string(value) +
                                  " (cp437, latin1, latin2, cyrillic, greek, union)");
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    // Tested after the loop, so the options may come in any order. A --to that names XBIN is let
    // through, as it agrees with what --into writes.
    if (!o.into.empty()) {
        if (o.info || o.psf1 || o.cp437 || !o.tableFrom.empty() || o.charset || o.pixelSize ||
            o.baseline || (o.to && *o.to != Format::xbin))
            return usageError(
                "--into takes only --from and --height (for FONT) beside ART.xb FONT OUTPUT.xb");
        if (o.files.size() != 2) return usageError("--into ART.xb takes FONT and OUTPUT.xb");
    }
    // With --into, `info` is false by now, so two files are wanted here as well.
    const size_t wanted = o.info ? 1 : 2;
    if (o.files.size() != wanted)
        return usageError(o.info ? "--info takes one INPUT" : "give INPUT and OUTPUT");
    return std::nullopt;
}

}  // namespace converter
