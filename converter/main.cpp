// glymconv: converts fonts between the editor's font file and the formats of
// the Linux console, X, image editors and ROM dumps.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontfile/formats/font.h"
#include "platform/files.h"

#ifndef GLYM_VERSION
#define GLYM_VERSION "unknown"
#endif

namespace {

using fontformats::Format;

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr char helpText[] =
    "Usage: glymconv [options] INPUT OUTPUT\n"
    "       glymconv --info INPUT\n"
    "Converts a font of 256 glyphs, 8 pixels wide and 1 to 32 rows high.\n"
    "The formats come from the file names (any case); - is standard input or output.\n"
    "\n"
    "Formats:\n"
    "  .fnt              the editor's font file                       (fnt)\n"
    "  .psf, .psf.gz     console font, PSF2 with a Unicode table;     (psf)\n"
    "                    PSF1 and PSF2 read, gzipped or not\n"
    "  .bdf              X bitmap font, BDF 2.1, Unicode encodings    (bdf)\n"
    "  .png              sheet of 16 x 16 cells of 8 x H pixels       (png)\n"
    "  .c, .h            C source, as the editor exports it; written only (c)\n"
    "  .fNN, .bin, .raw  raw rows, 256 x H bytes; H is NN or from the size (raw)\n"
    "\n"
    "Options:\n"
    "  --from FORMAT     read INPUT in FORMAT (fnt, psf, bdf, png, raw)\n"
    "  --to FORMAT       write OUTPUT in FORMAT (fnt, psf, bdf, png, c, raw)\n"
    "  --height N        rows a glyph of raw INPUT (1 to 32)\n"
    "  --psf1            write PSF version 1 rather than 2\n"
    "  --info            tell what INPUT holds; nothing is written\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage.\n";

struct Options {
    std::optional<Format> from, to;
    int height = 0;
    bool psf1 = false;
    bool info = false;
    std::vector<std::string> files;
};

int usageError(const std::string& what) {
    std::fprintf(stderr, "glymconv: %s\nTry 'glymconv --help' for more.\n", what.c_str());
    return exitUsage;
}

int fileError(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "glymconv: %s: %s\n", name.c_str(), what.c_str());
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
            std::printf("glymconv (Glymora) %s\nLicence GPL-2.0-or-later: free to change and share; "
                        "no warranty.\n",
                        GLYM_VERSION);
            return 0;
        }
        if (name == "--psf1" && !hasValue) {
            o.psf1 = true;
        } else if (name == "--info" && !hasValue) {
            o.info = true;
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
    const size_t wanted = o.info ? 1 : 2;
    if (o.files.size() != wanted)
        return usageError(o.info ? "--info takes one INPUT" : "give INPUT and OUTPUT");
    return std::nullopt;
}

// Reads the whole input, up to the size no font exceeds.
bool readInput(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
    const bool standard = name == "-";
    FILE* file = standard ? stdin : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (!standard && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = "is a folder";
        return false;
    }
    bytes.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > fontformats::maxInputBytes) {
            if (!standard) std::fclose(file);
            error = "larger than 4 MB; no font is that large";
            return false;
        }
    }
    const bool failed = std::ferror(file);
    if (failed) error = std::strerror(errno);
    if (!standard) std::fclose(file);
    return !failed;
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
        error = target.exists ? "cannot be replaced (not a writable regular file)"
                              : "cannot be written there (name too long)";
        return false;
    }
    char tempName[tempNameBytes];
    FILE* file = createTempFile(&target, tempName);
    if (file == nullptr) {
        error = std::string("cannot create a file in its folder: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) {
        error = std::strerror(errno);
        std::fclose(file);
        std::remove(tempName);
        return false;
    }
    if (!commitTempFile(file, tempName, &target)) {
        error = std::strerror(errno);
        std::remove(tempName);
        return false;
    }
    return true;
}

// The font's name for the formats that keep one: the input's file name
// without folders and extensions.
std::string fontName(const std::string& input) {
    if (input == "-") return "";
    std::string name = input.substr(input.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

int run(const Options& o) {
    const std::string& input = o.files[0];
    int nameHeight = 0;
    bool inputGzip = false;
    std::optional<Format> from = o.from;
    if (!from && input != "-") from = fontformats::formatFromName(input, &nameHeight, &inputGzip);
    if (!from && input == "-") return usageError("reading standard input needs --from");

    std::optional<Format> to;
    bool gzip = false;
    if (!o.info) {
        const std::string& output = o.files[1];
        int unused = 0;
        bool nameGzip = false;
        std::optional<Format> byName =
            output == "-" ? std::nullopt : fontformats::formatFromName(output, &unused, &nameGzip);
        to = o.to ? o.to : byName;
        if (!to)
            return usageError(output == "-" ? "writing standard output needs --to"
                                            : "cannot tell the format of " + output +
                                                  " from its name; give --to");
        gzip = nameGzip && *to == Format::psf;
        if (o.psf1 && *to != Format::psf) return usageError("--psf1 is for PSF output");
    }
    if (from && !fontformats::canRead(*from))
        return usageError("C source cannot be read, only written");

    std::vector<uint8_t> bytes;
    std::string error;
    if (!readInput(input, bytes, error)) return fileError(input, error);
    if (!from) from = fontformats::formatFromContent(bytes);
    if (!from)
        return fileError(input, "cannot tell its format from its name or content; give --from");

    fontformats::ReadOptions readOptions;
    readOptions.height = o.height ? o.height : nameHeight;
    fontformats::ReadResult read = fontformats::readFont(*from, bytes, readOptions);
    // A font of glyphs that cannot be converted is still described.
    if (!read.error.empty() && !(o.info && read.shapeRefused)) return fileError(input, read.error);

    if (o.info) {
        const fontformats::FontInfo& i = read.info;
        std::printf("%s: %s\nglyph size: %d x %d\nglyphs: %d\nUnicode table: %s\n",
                    input.c_str(), i.format.c_str(), i.width, i.height, i.glyphCount,
                    i.unicodeTable ? "yes" : "no");
        if (read.error.empty())
            std::printf("code page 437 characters: %d of 256\n", i.cp437Provided);
        else
            std::printf("cannot be converted: %s\n", read.error.c_str());
        return 0;
    }
    for (const std::string& warning : read.warnings)
        std::fprintf(stderr, "glymconv: %s: warning: %s\n", input.c_str(), warning.c_str());

    fontformats::WriteOptions writeOptions;
    writeOptions.psf1 = o.psf1;
    writeOptions.gzip = gzip;
    writeOptions.name = fontName(input);
    std::vector<uint8_t> out;
    const std::string& output = o.files[1];
    error = fontformats::writeFont(*to, read.font, writeOptions, out);
    if (!error.empty()) return fileError(output, error);
    if (!writeOutput(output, out, error)) return fileError(output, error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> end = parse(argc, argv, options)) return *end;
    return run(options);
}
