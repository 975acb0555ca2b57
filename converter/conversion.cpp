// The conversion: the input read in its format, checked against what the
// output's format holds, and written; or described (--info); or put into
// XBIN art (--into).
#include "converter/conversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "converter/messages.h"
#include "fontfile/font_file.h"
#include "platform/files.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/whole_file.h"

// The DOS font program (tools/fontprog), as converter/FONTPROG.COM ships it.
extern const uint8_t fontProgram[];
extern const size_t fontProgramBytes;

namespace converter {

namespace {

using fontformats::Format;

// Reads the whole input, up to the size no font exceeds (an outline font's
// `limit` is larger).
host::Failure readInput(const std::string& name, std::vector<uint8_t>& bytes,
                        size_t limit = fontformats::maxInputBytes) {
    const auto cannot = [&name](std::string reason) {
        return host::Error{"cannot read " + name, std::move(reason), name};
    };
    const bool standard = name == "-";
    // The programs' own open: a pipe with no writer or a device is refused
    // at once rather than waited on.
    FILE* file = standard ? stdin : openFileForReading(name.c_str());
    if (file == nullptr) {
        struct stat info;
        if (stat(name.c_str(), &info) != 0) return cannot(std::strerror(errno));
        if (S_ISDIR(info.st_mode)) return cannot("is a folder");
        if (!S_ISREG(info.st_mode)) return cannot("not a regular file");
        return cannot(std::strerror(errno));
    }
    host::Failure failed = host::readWholeFile(file, limit, &bytes);
    if (!standard) std::fclose(file);
    if (!failed) return std::nullopt;
    std::string reason = failed->reason;
    if (host::stoppedAtLimit(bytes, limit))
        reason += limit == fontformats::maxInputBytes ? "; no font is that large"
                                                      : "; no outline font is taken that large";
    return cannot(std::move(reason));
}

// Writes through a new file beside the target that replaces it only when
// complete, so a failure leaves the old file as it was.
host::Failure writeOutput(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto cannot = [&name](std::string reason) {
        return host::Error{"cannot write " + name, std::move(reason), name};
    };
    if (name == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            return cannot(std::strerror(errno));
        return std::nullopt;
    }
    SaveTarget target;
    findSaveTarget(name.c_str(), &target);
    if (!target.usable)
        return cannot(
            target.foreignLink ? host::lastFileProblem().reason
            : target.exists
                ? "cannot be replaced (not a writable regular file)"
                : "cannot create a file in its folder: no such folder, or a name too long");
    const SaveOutcome outcome = saveThroughTempFile(&target, [&bytes](FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    if (outcome == saveNotCreated)
        return cannot(std::string("cannot create a file in its folder: ") + std::strerror(errno));
    if (outcome == saveNotWritten) return cannot(std::strerror(errno));
    return std::nullopt;
}

// A failed read or write as the converter says it: the file's name, the reason.
int failedFile(const host::Error& error) {
    return fileError(error.file, error.reason);
}

// The font's name for the formats that keep one: the input's file name
// without folders and extensions.
std::string fontName(const std::string& input) {
    if (input == "-") return "";
    std::string name = input.substr(input.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

// An outline font is made into glyphs of the height asked for; the options
// of the making are for it alone. The usage error's status where they do
// not fit the input's format.
std::optional<int> checkOutlineOptions(const std::string& name, Format format,
                                       const fontformats::ReadOptions& options,
                                       bool outlineOptions) {
    if (format != Format::outline) {
        if (outlineOptions)
            return usageError(
                "--charset, --size and --baseline are for an outline font "
                "(.ttf, .otf) as INPUT");
        return std::nullopt;
    }
    if (options.height == 0)
        return usageError(name +
                          " is an outline font: give --height N (8 to 32), the rows of the "
                          "glyphs made of it");
    if (options.height < fontformats::minOutlineHeight)
        return usageError("--height takes 8 to 32 for an outline font, not " +
                          std::to_string(options.height));
    if (options.baseline > options.height)
        return usageError("--baseline takes 1 to the height (" + std::to_string(options.height) +
                          "), not " + std::to_string(options.baseline));
    return std::nullopt;
}

// Reads a font by its name's format or its content; the exit status on failure.
std::optional<int> readFontNamed(const std::string& name, std::optional<Format> from,
                                 fontformats::ReadOptions options, bool describe,
                                 fontformats::ReadResult& read, bool outlineOptions = false) {
    int nameHeight = 0;
    bool nameGzip = false;
    if (!from && name != "-") from = fontformats::formatFromName(name, &nameHeight, &nameGzip);
    if (!from && name == "-") return usageError("reading standard input needs --from");
    if (from && !fontformats::canRead(*from))
        return usageError("C source cannot be read, only written");
    if (from)
        if (std::optional<int> end = checkOutlineOptions(name, *from, options, outlineOptions))
            return end;
    std::vector<uint8_t> bytes;
    const size_t limit = !from || from == Format::outline ? fontformats::maxOutlineBytes
                                                          : fontformats::maxInputBytes;
    if (host::Failure failed = readInput(name, bytes, limit)) return failedFile(*failed);
    if (!from) {
        from = fontformats::formatFromContent(bytes);
        if (from && *from != Format::outline && bytes.size() > fontformats::maxInputBytes)
            return fileError(name, "larger than 4 MB; no font is that large");
        if (from)
            if (std::optional<int> end = checkOutlineOptions(name, *from, options, outlineOptions))
                return end;
    }
    if (!from)
        return fileError(name, "cannot tell its format from its name or content; give --from");
    if (!options.height) options.height = nameHeight;
    read = fontformats::readFont(*from, bytes, options);
    // A font of glyphs that cannot be converted is still described.
    if (!read.error.empty() && !(describe && read.shapeRefused)) return fileError(name, read.error);
    return std::nullopt;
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
    if (host::Failure failed = readInput(o.into, art)) return failedFile(*failed);
    fontformats::XbinLayout layout;
    std::string error = fontformats::xbinLayout(art, &layout);
    if (!error.empty()) return fileError(o.into, error);
    if (!layout.font)
        return fileError(o.into,
                         "has no font of its own (its font flag is not set) for FONT to replace");
    fontformats::ReadOptions readOptions;
    readOptions.height = o.height;
    fontformats::ReadResult read;
    if (std::optional<int> end = readFontNamed(fontPath, o.from, readOptions, false, read))
        return *end;
    for (const std::string& warning : read.warnings) warn(fontPath, warning);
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
        warn(output,
             "an XBIN keeps no Unicode table: the glyphs go in as they stand, and the "
             "font's " +
                 plural(static_cast<long>(characterCount(font)), "character", "characters") +
                 " are not written");
    std::vector<uint8_t> out;
    error = fontformats::replaceXbinFont(art, font, out);
    if (!error.empty()) return fileError(o.into, error);
    if (host::Failure failed = writeOutput(output, out)) return failedFile(*failed);
    return 0;
}

// Where the converted font goes: OUTPUT's format (by --to or its name), and
// whether it is gzipped or a DOS program.
struct Output {
    Format format = Format::fontFile;
    bool gzip = false;
    bool dosProgram = false;
};

// The output's format from the options and its name; the exit status when
// they do not give one that can be written as asked.
std::optional<int> chooseOutput(const Options& o, Output& out) {
    const std::string& output = o.files[1];
    out.dosProgram = namesDosProgram(output);
    int unused = 0;
    bool nameGzip = false;
    std::optional<Format> byName =
        output == "-" ? std::nullopt : fontformats::formatFromName(output, &unused, &nameGzip);
    // A DOS program holds the font as a font file does, and nothing else.
    if (out.dosProgram) byName = Format::fontFile;
    if (out.dosProgram && o.to && *o.to != Format::fontFile)
        return usageError(output +
                          " is a DOS program, which holds the font as a font file does; "
                          "--to can only be fnt");
    const std::optional<Format> to = o.to ? o.to : byName;
    if (!to)
        return usageError(output == "-" ? "writing standard output needs --to"
                                        : "cannot tell the format of " + output +
                                              " from its name; give --to");
    if (*to == Format::xbin) return usageError(fontformats::xbinWrittenOnlyInto);
    out.format = *to;
    out.gzip = nameGzip && *to == Format::psf;
    if (o.psf1 && *to != Format::psf) return usageError("--psf1 is for PSF output");
    if (o.cp437 && *to != Format::fontFile && *to != Format::cSource)
        return usageError("--cp437 and --first-256 are for .fnt and .c output");
    return std::nullopt;
}

// The input read, with the table of --table-from put in place of its own;
// the exit status when either cannot be read or they do not fit together.
std::optional<int> readWithTable(const Options& o, fontformats::ReadResult& read) {
    const std::string& input = o.files[0];
    // The table's font first: its glyph count tells how to read a sheet or raw rows.
    fontformats::ReadResult tableFont;
    fontformats::ReadOptions readOptions;
    readOptions.height = o.height;
    readOptions.charset = o.charset.value_or(fontformats::Charset::cp437);
    readOptions.pixelSize = o.pixelSize;
    readOptions.baseline = o.baseline;
    if (!o.tableFrom.empty()) {
        if (std::optional<int> end = readFontNamed(o.tableFrom, std::nullopt, {}, false, tableFont))
            return *end;
        if (tableFont.font.table != fontformats::Table::unicode)
            return fileError(o.tableFrom, "has no Unicode table to take");
        const size_t count = tableFont.font.glyphs.size();
        if (count == 256 || count == 512) readOptions.glyphCount = static_cast<int>(count);
    }
    const bool outlineOptions = o.charset || o.pixelSize || o.baseline;
    if (std::optional<int> end =
            readFontNamed(input, o.from, readOptions, o.info, read, outlineOptions))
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
    return std::nullopt;
}

// --info: what the input holds.
int describe(const std::string& input, const fontformats::ReadResult& read) {
    const fontformats::FontInfo& i = read.info;
    std::printf("%s: %s\nglyph size: %ld x %ld\nglyphs: %ld\nUnicode table: %s\n", shown(input),
                i.format.c_str(), i.width, i.height, i.glyphCount, i.unicodeTable ? "yes" : "no");
    if (read.error.empty() && i.unicodeTable)
        std::printf("characters: %zu\n", fontformats::characterCount(read.font));
    if (read.error.empty()) std::printf("code page 437 characters: %d of 256\n", i.cp437Provided);
    if (read.error.empty())
        for (const std::string& line : read.made) std::printf("%s\n", shown(line));
    if (!read.error.empty()) std::printf("cannot be converted: %s\n", shown(read.error));
    return 0;
}

// For the font file and the C source, which hold 256 glyphs in code page 437
// order: how the font goes into them (`way`), said in warnings where some of
// it is left out; the exit status when it cannot go in as it stands and
// --cp437 or --first-256 did not say how.
std::optional<int> placeIntoCp437(const Options& o, Format to, const fontformats::Font& font,
                                  fontformats::Cp437Way& way) {
    using fontformats::Cp437Way;
    const std::string& input = o.files[0];
    const std::string& output = o.files[1];
    const bool whole = fontformats::inCp437Order(font);
    if (!whole && !o.cp437) {
        const fontformats::Cp437Loss placed = cp437Loss(font, Cp437Way::byCharacter);
        const fontformats::Cp437Loss first = cp437Loss(font, Cp437Way::firstGlyphs);
        return fileError(
            output, std::string(to == Format::fontFile ? "a font file" : "C source") +
                        " holds 256 glyphs in code page 437 order and no Unicode table; " + input +
                        " has " + plural(static_cast<long>(font.glyphs.size()), "glyph", "glyphs") +
                        (font.table == fontformats::Table::unicode
                             ? " and " + plural(static_cast<long>(characterCount(font)),
                                                "character", "characters")
                             : std::string()) +
                        ". --cp437 places them by character (" + lossText(placed) +
                        " lost); --first-256 takes glyphs 0 to 255 as they stand (" +
                        lossText(first) + " lost)");
    }
    way = o.cp437 ? *o.cp437 : Cp437Way::asStored;
    const fontformats::Cp437Font view = cp437View(font, way);
    const bool placed = !whole && way != Cp437Way::firstGlyphs;
    if (placed && view.provided() == 0)
        return fileError(input, "none of its glyphs has a code page 437 code");
    const fontformats::Cp437Loss loss = cp437Loss(font, way);
    if (whole && loss.charactersLost)
        warn(output, plural(loss.charactersLost, "character", "characters") +
                         " without a code page 437 code left out");
    if (!whole) {
        warn(output, lossText(loss) + " of " + input + " left out");
        const std::string missing = fontformats::missingWarning(view);
        if (placed && !missing.empty()) warn(input, missing);
    }
    return std::nullopt;
}

// The font written to OUTPUT in its format.
int writeConverted(const Options& o, const Output& to, const fontformats::Font& font,
                   fontformats::WriteOptions writeOptions) {
    const std::string& output = o.files[1];
    std::vector<uint8_t> out;
    std::vector<std::string> warnings;
    std::string error = fontformats::writeFont(to.format, font, writeOptions, out, &warnings);
    if (!error.empty()) return fileError(output, error);
    if (to.dosProgram) {
        std::vector<uint8_t> program;
        error = makeFontProgram(out, program);
        if (!error.empty()) return fileError(output, error);
        out.swap(program);
    }
    for (const std::string& warning : warnings) warn(output, warning);
    if (host::Failure failed = writeOutput(output, out)) return failedFile(*failed);
    return 0;
}

}  // namespace

int run(const Options& o) {
    if (!o.into.empty()) return runInto(o);
    const std::string& input = o.files[0];
    Output to;
    if (!o.info)
        if (std::optional<int> end = chooseOutput(o, to)) return *end;
    if (o.from && !fontformats::canRead(*o.from))
        return usageError("C source cannot be read, only written");
    fontformats::ReadResult read;
    if (std::optional<int> end = readWithTable(o, read)) return *end;
    if (o.info) return describe(input, read);
    for (const std::string& warning : read.warnings) warn(input, warning);

    fontformats::WriteOptions writeOptions;
    writeOptions.psf1 = o.psf1;
    writeOptions.gzip = to.gzip;
    writeOptions.name = fontName(input);
    if (to.format == Format::fontFile || to.format == Format::cSource)
        if (std::optional<int> end = placeIntoCp437(o, to.format, read.font, writeOptions.cp437))
            return *end;
    return writeConverted(o, to, read.font, writeOptions);
}

}  // namespace converter
