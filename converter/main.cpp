// glymconv: converts fonts between the editor's font file and the formats of
// the Linux console, X, image editors and ROM dumps.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/font.h"
#include "platform/files.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/terminal_text.h"
#include "platform/host/files/whole_file.h"

#ifndef GLYM_VERSION
#define GLYM_VERSION "unknown"
#endif

// The DOS font program (tools/fontprog), as converter/FONTPROG.COM ships it.
extern const uint8_t fontProgram[];
extern const size_t fontProgramBytes;

namespace {

using fontformats::Format;

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr char helpText[] =
    "Usage: glymconv [options] INPUT OUTPUT\n"
    "       glymconv --info INPUT\n"
    "       glymconv --into ART.xb FONT OUTPUT.xb\n"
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
    "  .xb               XBIN art: its font of 256 or 512 glyphs read; written only\n"
    "                    with --into (xb)\n"
    "  .com              a DOS program that installs the font when run, holding what a\n"
    "                    .fnt holds (--to fnt only); written only\n"
    "\n"
    "Options:\n"
    "  --from FORMAT     read INPUT in FORMAT (fnt, psf, bdf, png, raw, xb)\n"
    "  --to FORMAT       write OUTPUT in FORMAT (fnt, psf, bdf, png, c, raw)\n"
    "  --height N        rows a glyph of raw INPUT (1 to 32)\n"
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

// What goes to the terminal of a name or a message with names in it: its
// control bytes as \xHH. The text lives until the end of the statement.
const char* shown(const std::string& text, std::string&& kept = {}) {
    kept = host::terminalText(text);
    return kept.c_str();
}

struct Options {
    std::optional<Format> from, to;
    int height = 0;
    bool psf1 = false;
    bool info = false;
    std::optional<fontformats::Cp437Way> cp437;
    std::string tableFrom;
    std::string into;  // the XBIN art a font goes into
    std::vector<std::string> files;
};

int usageError(const std::string& what) {
    std::fprintf(stderr, "glymconv: %s\nTry 'glymconv --help' for more.\n", shown(what));
    return exitUsage;
}

int fileError(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "glymconv: %s: %s\n", shown(name), shown(what));
    return exitFailure;
}

// Parses the command line; an exit status when the run ends here.
std::optional<int> parse(int argc, char** argv, Options& o) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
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
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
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
        if (name == "--psf1" && !hasValue) {
            o.psf1 = true;
        } else if (name == "--info" && !hasValue) {
            o.info = true;
        } else if ((name == "--cp437" || name == "--first-256") && !hasValue) {
            const auto way = name == "--cp437" ? fontformats::Cp437Way::asStored
                                               : fontformats::Cp437Way::firstGlyphs;
            if (o.cp437 && *o.cp437 != way)
                return usageError("give --cp437 or --first-256, not both");
            o.cp437 = way;
        } else if (name == "--into") {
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
            int h = 0;
            bool digits = !value.empty() && value.size() <= 2;
            for (char c : value) {
                if (c < '0' || c > '9') digits = false;
                h = h * 10 + (c - '0');
            }
            if (!digits || h < 1 || h > fontformats::maxHeight)
                return usageError("--height takes 1 to 32, not " + std::string(value));
            o.height = h;
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (!o.into.empty()) {
        if (o.info || o.psf1 || o.cp437 || !o.tableFrom.empty() || (o.to && *o.to != Format::xbin))
            return usageError(
                "--into takes only --from and --height (for FONT) beside ART.xb FONT OUTPUT.xb");
        if (o.files.size() != 2) return usageError("--into ART.xb takes FONT and OUTPUT.xb");
    }
    const size_t wanted = o.info ? 1 : 2;
    if (o.files.size() != wanted)
        return usageError(o.info ? "--info takes one INPUT" : "give INPUT and OUTPUT");
    return std::nullopt;
}

// Reads the whole input, up to the size no font exceeds.
bool readInput(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
    const bool standard = name == "-";
    // The programs' own open: a pipe with no writer or a device is refused
    // at once rather than waited on.
    FILE* file = standard ? stdin : openFileForReading(name.c_str());
    if (file == nullptr) {
        struct stat info;
        if (stat(name.c_str(), &info) != 0)
            error = std::strerror(errno);
        else if (S_ISDIR(info.st_mode))
            error = "is a folder";
        else if (!S_ISREG(info.st_mode))
            error = "not a regular file";
        else
            error = std::strerror(errno);
        return false;
    }
    const host::WholeFile read = host::readWholeFile(file, fontformats::maxInputBytes, &bytes);
    if (read == host::WholeFile::tooLarge) error = "larger than 4 MB; no font is that large";
    if (read == host::WholeFile::failed) error = std::strerror(errno);
    if (!standard) std::fclose(file);
    return read == host::WholeFile::read;
}

// Writes through a new file beside the target that replaces it only when
// complete, so a failure leaves the old file as it was.
bool writeOutput(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
    if (name == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }
    SaveTarget target;
    findSaveTarget(name.c_str(), &target);
    if (!target.usable) {
        error = target.foreignLink ? host::lastFileProblem()
                : target.exists
                    ? "cannot be replaced (not a writable regular file)"
                    : "cannot create a file in its folder: no such folder, or a name too long";
        return false;
    }
    const SaveOutcome outcome = saveThroughTempFile(&target, [&bytes](FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    if (outcome == saveNotCreated)
        error = std::string("cannot create a file in its folder: ") + std::strerror(errno);
    else if (outcome == saveNotWritten)
        error = std::strerror(errno);
    return outcome == saveDone;
}

// The font's name for the formats that keep one: the input's file name
// without folders and extensions.
std::string fontName(const std::string& input) {
    if (input == "-") return "";
    std::string name = input.substr(input.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

// Reads a font by its name's format or its content; the exit status on failure.
std::optional<int> readFontNamed(const std::string& name, std::optional<Format> from,
                                 fontformats::ReadOptions options, bool describe,
                                 fontformats::ReadResult& read) {
    int nameHeight = 0;
    bool nameGzip = false;
    if (!from && name != "-") from = fontformats::formatFromName(name, &nameHeight, &nameGzip);
    if (!from && name == "-") return usageError("reading standard input needs --from");
    if (from && !fontformats::canRead(*from))
        return usageError("C source cannot be read, only written");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readInput(name, bytes, error)) return fileError(name, error);
    if (!from) from = fontformats::formatFromContent(bytes);
    if (!from)
        return fileError(name, "cannot tell its format from its name or content; give --from");
    if (!options.height) options.height = nameHeight;
    read = fontformats::readFont(*from, bytes, options);
    // A font of glyphs that cannot be converted is still described.
    if (!read.error.empty() && !(describe && read.shapeRefused)) return fileError(name, read.error);
    return std::nullopt;
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a move into code page 437 order leaves out, in words.
std::string lossText(const fontformats::Cp437Loss& loss) {
    std::string text = plural(loss.glyphsLost, "glyph", "glyphs");
    if (loss.charactersLost)
        text += " and " + plural(loss.charactersLost, "character", "characters");
    return text;
}

// A DOS program that installs the font (FONT.COM): the font program as
// shipped, its font image filled in from the font file's rows.
bool namesDosProgram(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".com";
}

std::string makeFontProgram(const std::vector<uint8_t>& fontFile, std::vector<uint8_t>& out) {
    static const char magic[] = "GLYMFONT";
    const uint8_t* begin = fontProgram;
    const uint8_t* end = fontProgram + fontProgramBytes;
    const uint8_t* image = std::search(begin, end, magic, magic + 8);
    constexpr size_t imageHeadBytes = 16;
    if (image == end || static_cast<size_t>(end - image) < imageHeadBytes + 256 * 32)
        return "the font program carried here has no font image";
    // Only a font file of 256 glyphs of 1 to 32 rows fits the image.
    const size_t header = fontFileHeaderBytes;
    const size_t rows = fontFile.size() > header ? fontFile.size() - header : 0;
    if (rows == 0 || rows % 256 != 0 || rows / 256 > 32)
        return "not a font file of 1 to 32 rows a glyph; no program holds it";
    out.assign(begin, image + imageHeadBytes);
    out[static_cast<size_t>(image - begin) + 8] = static_cast<uint8_t>(rows / 256);
    out.insert(out.end(), fontFile.begin() + fontFileHeaderBytes, fontFile.end());
    return "";
}

// --into: the art read whole, the font read as any input is, and the art
// written again with the font's rows in place of its own.
int runInto(const Options& o) {
    const std::string& fontPath = o.files[0];
    const std::string& output = o.files[1];
    int unused = 0;
    bool gzip = false;
    if (!o.to && output != "-" &&
        fontformats::formatFromName(output, &unused, &gzip) != Format::xbin)
        return usageError("--into writes an XBIN: name OUTPUT .xb");
    std::vector<uint8_t> art;
    std::string error;
    if (!readInput(o.into, art, error)) return fileError(o.into, error);
    fontformats::XbinLayout layout;
    error = fontformats::xbinLayout(art, &layout);
    if (!error.empty()) return fileError(o.into, error);
    if (!layout.font)
        return fileError(o.into,
                         "has no font of its own (its font flag is not set) for FONT to replace");
    fontformats::ReadOptions readOptions;
    readOptions.height = o.height;
    fontformats::ReadResult read;
    if (std::optional<int> end = readFontNamed(fontPath, o.from, readOptions, false, read))
        return *end;
    for (const std::string& warning : read.warnings)
        std::fprintf(stderr, "glymconv: %s: warning: %s\n", shown(fontPath), shown(warning));
    const fontformats::Font& font = read.font;
    if (font.height != layout.fontHeight)
        return fileError(fontPath, "has glyphs of " + std::to_string(font.height) + " rows; " +
                                       o.into + "'s font has " + std::to_string(layout.fontHeight) +
                                       ": the height must match the art's");
    if (font.glyphs.size() != static_cast<size_t>(layout.glyphs))
        return fileError(fontPath,
                         "has " + plural(static_cast<long>(font.glyphs.size()), "glyph", "glyphs") +
                             "; " + o.into + " holds a font of " + std::to_string(layout.glyphs) +
                             (layout.glyphs == 512 ? " (its 512-character flag is set)"
                                                   : " (its 512-character flag is not set)") +
                             ": give a font of " + std::to_string(layout.glyphs) + " glyphs");
    // Glyph n goes to code n; a table that places the glyphs otherwise is lost.
    if (font.table == fontformats::Table::unicode && !fontformats::inCp437Order(font))
        std::fprintf(
            stderr,
            "glymconv: %s: warning: an XBIN keeps no Unicode table: the glyphs go in as "
            "they stand, and the font's %s are not written\n",
            shown(output),
            plural(static_cast<long>(characterCount(font)), "character", "characters").c_str());
    std::vector<uint8_t> out;
    error = fontformats::replaceXbinFont(art, font, out);
    if (!error.empty()) return fileError(o.into, error);
    if (!writeOutput(output, out, error)) return fileError(output, error);
    return 0;
}

int run(const Options& o) {
    if (!o.into.empty()) return runInto(o);
    const std::string& input = o.files[0];
    std::optional<Format> to;
    bool gzip = false;
    const bool dosProgram = !o.info && namesDosProgram(o.files[1]);
    if (!o.info) {
        const std::string& output = o.files[1];
        int unused = 0;
        bool nameGzip = false;
        std::optional<Format> byName =
            output == "-" ? std::nullopt : fontformats::formatFromName(output, &unused, &nameGzip);
        // A DOS program holds the font as a font file does, and nothing else.
        if (dosProgram) byName = Format::fontFile;
        if (dosProgram && o.to && *o.to != Format::fontFile)
            return usageError(output +
                              " is a DOS program, which holds the font as a font file does; "
                              "--to can only be fnt");
        to = o.to ? o.to : byName;
        if (!to)
            return usageError(output == "-" ? "writing standard output needs --to"
                                            : "cannot tell the format of " + output +
                                                  " from its name; give --to");
        if (*to == Format::xbin) return usageError(fontformats::xbinWrittenOnlyInto);
        gzip = nameGzip && *to == Format::psf;
        if (o.psf1 && *to != Format::psf) return usageError("--psf1 is for PSF output");
        if (o.cp437 && *to != Format::fontFile && *to != Format::cSource)
            return usageError("--cp437 and --first-256 are for .fnt and .c output");
    }
    if (o.from && !fontformats::canRead(*o.from))
        return usageError("C source cannot be read, only written");

    // The table's font first: its glyph count tells how to read a sheet or raw rows.
    fontformats::ReadResult tableFont;
    fontformats::ReadOptions readOptions;
    readOptions.height = o.height;
    if (!o.tableFrom.empty()) {
        if (std::optional<int> end = readFontNamed(o.tableFrom, std::nullopt, {}, false, tableFont))
            return *end;
        if (tableFont.font.table != fontformats::Table::unicode)
            return fileError(o.tableFrom, "has no Unicode table to take");
        const size_t count = tableFont.font.glyphs.size();
        if (count == 256 || count == 512) readOptions.glyphCount = static_cast<int>(count);
    }
    fontformats::ReadResult read;
    if (std::optional<int> end = readFontNamed(input, o.from, readOptions, o.info, read))
        return *end;
    fontformats::Font& font = read.font;
    if (!o.tableFrom.empty() && read.error.empty()) {
        if (tableFont.font.glyphs.size() != font.glyphs.size())
            return fileError(
                input, "has " + plural(static_cast<long>(font.glyphs.size()), "glyph", "glyphs") +
                           ", " + o.tableFrom + " a table of " +
                           std::to_string(tableFont.font.glyphs.size()));
        font.table = fontformats::Table::unicode;
        for (size_t i = 0; i < font.glyphs.size(); ++i)
            font.glyphs[i].characters = tableFont.font.glyphs[i].characters;
        read.info.unicodeTable = true;
        read.info.cp437Provided = cp437View(font, fontformats::Cp437Way::asStored).provided();
    }

    if (o.info) {
        const fontformats::FontInfo& i = read.info;
        std::printf("%s: %s\nglyph size: %ld x %ld\nglyphs: %ld\nUnicode table: %s\n", shown(input),
                    i.format.c_str(), i.width, i.height, i.glyphCount,
                    i.unicodeTable ? "yes" : "no");
        if (read.error.empty() && i.unicodeTable)
            std::printf("characters: %zu\n", fontformats::characterCount(font));
        if (read.error.empty())
            std::printf("code page 437 characters: %d of 256\n", i.cp437Provided);
        else
            std::printf("cannot be converted: %s\n", shown(read.error));
        return 0;
    }
    const std::string& output = o.files[1];
    for (const std::string& warning : read.warnings)
        std::fprintf(stderr, "glymconv: %s: warning: %s\n", shown(input), shown(warning));

    fontformats::WriteOptions writeOptions;
    writeOptions.psf1 = o.psf1;
    writeOptions.gzip = gzip;
    writeOptions.name = fontName(input);
    if (*to == Format::fontFile || *to == Format::cSource) {
        using fontformats::Cp437Way;
        const bool whole = fontformats::inCp437Order(font);
        if (!whole && !o.cp437) {
            const fontformats::Cp437Loss placed = cp437Loss(font, Cp437Way::byCharacter);
            const fontformats::Cp437Loss first = cp437Loss(font, Cp437Way::firstGlyphs);
            return fileError(output,
                             std::string(*to == Format::fontFile ? "a font file" : "C source") +
                                 " holds 256 glyphs in code page 437 order and no Unicode table; " +
                                 input + " has " +
                                 plural(static_cast<long>(font.glyphs.size()), "glyph", "glyphs") +
                                 (font.table == fontformats::Table::unicode
                                      ? " and " + plural(static_cast<long>(characterCount(font)),
                                                         "character", "characters")
                                      : std::string()) +
                                 ". --cp437 places them by character (" + lossText(placed) +
                                 " lost); --first-256 takes glyphs 0 to 255 as they stand (" +
                                 lossText(first) + " lost)");
        }
        writeOptions.cp437 = o.cp437 ? *o.cp437 : Cp437Way::asStored;
        const fontformats::Cp437Font view = cp437View(font, writeOptions.cp437);
        const bool placed = !whole && writeOptions.cp437 != Cp437Way::firstGlyphs;
        if (placed && view.provided() == 0)
            return fileError(input, "none of its glyphs has a code page 437 code");
        const fontformats::Cp437Loss loss = cp437Loss(font, writeOptions.cp437);
        if (whole && loss.charactersLost)
            std::fprintf(
                stderr, "glymconv: %s: warning: %s without a code page 437 code left out\n",
                shown(output), plural(loss.charactersLost, "character", "characters").c_str());
        if (!whole) {
            std::fprintf(stderr, "glymconv: %s: warning: %s of %s left out\n", shown(output),
                         lossText(loss).c_str(), shown(input));
            const std::string missing = fontformats::missingWarning(view);
            if (placed && !missing.empty())
                std::fprintf(stderr, "glymconv: %s: warning: %s\n", shown(input), shown(missing));
        }
    }
    std::vector<uint8_t> out;
    std::vector<std::string> warnings;
    std::string error = fontformats::writeFont(*to, font, writeOptions, out, &warnings);
    if (!error.empty()) return fileError(output, error);
    if (dosProgram) {
        std::vector<uint8_t> program;
        error = makeFontProgram(out, program);
        if (!error.empty()) return fileError(output, error);
        out.swap(program);
    }
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "glymconv: %s: warning: %s\n", shown(output), shown(warning));
    if (!writeOutput(output, out, error)) return fileError(output, error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> end = parse(argc, argv, options)) return *end;
    return run(options);
}
