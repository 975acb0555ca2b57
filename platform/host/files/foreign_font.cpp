// Fonts of other tools' formats, for the editor's load and save and the
// loader: recognised by their first bytes (raw rows by their name) and read
// and written through the converter's readers and writers.
//
// The editor's workspace holds 256 glyphs. What a font read here holds beyond
// them (glyphs past 255, its Unicode table, the file's version) is kept under
// the file's name, so that a save of the font loaded under that name (also
// after an undo back to it) writes all of it again; the loader hands the
// whole font to the Linux console.
#include "platform/host/files/foreign_font.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/formats/cp437.h"
#include "fontfile/formats/font.h"
#include "platform/files.h"
#include "platform/host/files/whole_file.h"

namespace {

using fontformats::Format;

struct KeptFont {
    fontformats::Font font;
    Format format = Format::psf;
    bool byPosition = true;  // slot n holds glyph n (else placed by character)
};

std::map<std::string, KeptFont>& keptFonts() {
    static std::map<std::string, KeptFont> fonts;
    return fonts;
}

// The font the last read gave, for the console.
KeptFont& lastRead() {
    static KeptFont font;
    return font;
}

std::vector<uint8_t>& saveBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

bool startsAsFontFile(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= fontFileIdBytes &&
           memcmp(bytes.data(), fontFileIdText, fontFileIdBytes) == 0;
}

std::string& savedFacts() {
    static std::string facts;
    return facts;
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The workspace's slots and height put into the kept font, or into a font
// of 256 glyphs in code page 437 order when nothing is kept for the name.
fontformats::Font workspaceFont(const char* fontName, const uint8_t* rows, int rowsPerGlyph,
                                int height) {
    fontformats::Font font;
    auto kept = keptFonts().find(fontName);
    if (kept != keptFonts().end() && kept->second.byPosition) {
        font = kept->second.font;
    } else if (kept != keptFonts().end()) {
        // A font placed by character: its characters follow the glyphs into their slots.
        const fontformats::Font& placed = kept->second.font;
        font.table = placed.table;
        font.registry = placed.registry;
        font.glyphs.resize(fontformats::glyphCount);
        const fontformats::Cp437Font view = cp437View(placed, fontformats::Cp437Way::byCharacter);
        // A font in codes of its own: each slot it gave keeps its code.
        if (placed.table != fontformats::Table::unicode)
            for (int c = 0; c < fontformats::glyphCount; ++c)
                if (view.given[c]) font.glyphs[c].code = c;
        // The characters each slot shows: those of the glyph placed there that land there.
        for (size_t g = 0; g < placed.glyphs.size(); ++g)
            for (const std::u32string& ch : placed.glyphs[g].characters) {
                const int code = ch.size() == 1 ? fontformats::cp437GlyphFor(ch[0]) : -1;
                if (code >= 0 && view.given[code] && view.glyphs[code] == placed.glyphs[g].rows)
                    font.glyphs[code].characters.push_back(ch);
            }
    } else {
        font.glyphs.resize(fontformats::glyphCount);
    }
    // The editor shows 256 slots; a font of fewer keeps its count unless
    // something was drawn in the slots past its glyphs.
    const size_t held = font.glyphs.size();
    if (held < static_cast<size_t>(fontformats::glyphCount))
        font.glyphs.resize(fontformats::glyphCount);
    font.height = height;
    for (size_t g = 0; g < font.glyphs.size(); ++g)
        for (int r = 0; r < fontformats::maxHeight; ++r) {
            uint8_t& row = font.glyphs[g].rows[r];
            if (g < static_cast<size_t>(fontformats::glyphCount))
                row = r < height && r < rowsPerGlyph ? rows[g * rowsPerGlyph + r] : 0;
            else if (r >= height)
                row = 0;  // glyphs past the slots take the font's new height
        }
    while (font.glyphs.size() > held && font.glyphs.back().rows == fontformats::GlyphRows{})
        font.glyphs.pop_back();
    return font;
}

}  // namespace

ForeignFontRead readForeignFont(const char* name, uint8_t* rows, int rowsPerGlyph, int maxHeight,
                                int16_t* height) {
    *height = 0;
    keptFonts().erase(name);
    lastRead() = KeptFont{};
    FILE* file = openFileForReading(name);
    if (file == nullptr) return foreignFontNone;
    uint8_t start[16];
    const size_t startBytes = fread(start, 1, sizeof start, file);
    std::optional<Format> format = fontformats::formatFromContent({start, startBytes});
    int nameHeight = 0;
    bool nameGzip = false;
    const bool rawByName =
        !format && fontformats::formatFromName(name, &nameHeight, &nameGzip) == Format::raw;
    if (!format && !rawByName) {
        fclose(file);
        return foreignFontNone;
    }
    std::vector<uint8_t> bytes;
    const bool whole =
        fseek(file, 0, SEEK_SET) == 0 &&
        host::readWholeFile(file, fontformats::maxInputBytes, &bytes) == host::WholeFile::read;
    fclose(file);
    if (!whole) {
        host::noteFileProblem("larger than 4 MB, or it could not be read to its end");
        return foreignFontUnusable;
    }
    if (rawByName) {
        // A font file given such a name is still a font file.
        if (startsAsFontFile(bytes)) return foreignFontNone;
        format = Format::raw;
    }
    if (fontformats::isGzip(bytes)) {
        // Only a gzipped console font counts; any other gzip content is left
        // to the caller, as a file of its own format would be.
        std::vector<uint8_t> inner;
        if (!fontformats::gunzip(bytes, inner).empty()) return foreignFontNone;
        std::optional<Format> innerFormat = fontformats::formatFromContent(inner);
        if (innerFormat != Format::psf || fontformats::isGzip(inner)) return foreignFontNone;
        bytes.swap(inner);
    }
    fontformats::ReadOptions options;
    options.height = nameHeight;
    fontformats::ReadResult read = fontformats::readFont(*format, bytes, options);
    if (read.info.width == fontformats::glyphWidth && read.info.height > 0 &&
        read.info.height <= INT16_MAX)
        *height = static_cast<int16_t>(read.info.height);
    if (!read.error.empty() || read.font.height < 1 || read.font.height > maxHeight ||
        maxHeight > rowsPerGlyph) {
        host::noteFileProblem(
            !read.error.empty() ? read.error
                                : "glyphs of " + std::to_string(read.font.height) + " rows; 1 to " +
                                      std::to_string(maxHeight) + " can be used here");
        return foreignFontUnusable;
    }
    const bool byPosition = *format != Format::bdf;
    const fontformats::Cp437Font slots =
        cp437View(read.font, byPosition ? fontformats::Cp437Way::firstGlyphs
                                        : fontformats::Cp437Way::byCharacter);
    // A font placed by character that places nothing would be an empty font.
    if (!byPosition && slots.provided() == 0) {
        host::noteFileProblem("none of its glyphs has a code page 437 code");
        return foreignFontUnusable;
    }
    for (int c = 0; c < fontformats::glyphCount; ++c)
        for (int r = 0; r < rowsPerGlyph; ++r)
            rows[c * rowsPerGlyph + r] = r < read.font.height ? slots.glyphs[c][r] : 0;
    *height = static_cast<int16_t>(read.font.height);
    KeptFont kept{std::move(read.font), *format, byPosition};
    lastRead() = kept;
    keptFonts()[name] = std::move(kept);
    return foreignFontRead;
}

ForeignFontSave foreignFontBytes(const char* saveName, const char* fontName, const uint8_t* rows,
                                 int rowsPerGlyph, int16_t height, const uint8_t** bytes,
                                 size_t* count) {
    int rawHeight = 0;
    bool gzip = false;
    const std::optional<Format> format = fontformats::formatFromName(saveName, &rawHeight, &gzip);
    if (!format || *format == Format::fontFile || *format == Format::cSource)
        return foreignSaveNone;
    const fontformats::Font font = workspaceFont(fontName, rows, rowsPerGlyph, height);
    fontformats::WriteOptions options;
    options.gzip = gzip;
    auto kept = keptFonts().find(fontName);
    options.psf1 = kept != keptFonts().end() && kept->second.format == Format::psf &&
                   kept->second.font.psfVersion == 1 && *format == Format::psf;
    std::string base = saveName;
    base = base.substr(base.find_last_of('/') + 1);
    options.name = base.substr(0, base.find('.'));
    std::vector<std::string> warnings;
    const std::string error =
        fontformats::writeFont(*format, font, options, saveBytes(), &warnings);
    if (!error.empty()) {
        host::noteFileProblem(error);
        return foreignSaveFailed;
    }
    std::string facts;
    const size_t glyphs = font.glyphs.size();
    const bool table = font.table != fontformats::Table::none;
    switch (*format) {
        case Format::psf:
            facts = std::string(options.psf1 ? "PSF1" : "PSF2") + (gzip ? " gzipped" : "") + ", " +
                    plural(glyphs, "glyph", "glyphs") + (table ? ", Unicode table" : "");
            break;
        case Format::bdf:
            facts = "BDF, " + plural(glyphs, "glyph", "glyphs") +
                    (font.table == fontformats::Table::none ? "" : ", Unicode encodings");
            break;
        case Format::png:
            facts = "PNG sheet, " + plural(glyphs, "glyph", "glyphs") +
                    (font.table == fontformats::Table::unicode ? ", Unicode table" : "");
            break;
        default:
            facts = "raw rows, " + plural(glyphs, "glyph", "glyphs") + " of " +
                    std::to_string(height) + " rows";
            break;
    }
    for (const std::string& warning : warnings) facts += "; " + warning;
    savedFacts() = facts;
    *bytes = saveBytes().data();
    *count = saveBytes().size();
    return foreignSaveBytes;
}

namespace host {

std::string savedFileFacts(const char* name, const char* fontName, int height) {
    int rawHeight = 0;
    bool gzip = false;
    const std::optional<Format> format = fontformats::formatFromName(name, &rawHeight, &gzip);
    const bool source = format == Format::cSource;
    if (format && *format != Format::fontFile && !source) return savedFacts();
    std::string facts = std::string(source ? "C source" : "font file") + ", 256 glyphs of " +
                        std::to_string(height) + " rows";
    auto kept = keptFonts().find(fontName);
    if (kept == keptFonts().end()) return facts;
    const fontformats::Font& font = kept->second.font;
    const size_t past = font.glyphs.size() > static_cast<size_t>(fontformats::glyphCount)
                            ? font.glyphs.size() - fontformats::glyphCount
                            : 0;
    std::string lost;
    if (past) lost = plural(past, "glyph", "glyphs") + " past 255";
    if (font.table == fontformats::Table::unicode)
        lost += std::string(lost.empty() ? "" : " and ") + "the Unicode table (" +
                plural(fontformats::characterCount(font), "character", "characters") + ")";
    if (lost.empty()) return facts;
    return facts + "; left out " + lost + " of " + fontName +
           " (save as .psf, .bdf or .png to keep them)";
}

std::string characterText(const char* fontName, int character) {
    char32_t shown = character >= 0 && character < fontformats::glyphCount
                         ? fontformats::cp437ToUnicode[character]
                         : 0;
    auto kept = keptFonts().find(fontName);
    if (kept != keptFonts().end() && kept->second.byPosition &&
        kept->second.font.table == fontformats::Table::unicode) {
        shown = 0;
        const fontformats::Font& font = kept->second.font;
        if (character >= 0 && static_cast<size_t>(character) < font.glyphs.size())
            for (const std::u32string& c : font.glyphs[character].characters)
                if (c.size() == 1) {
                    shown = c[0];
                    break;
                }
        if (shown == 0) return "";
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(shown));
    // Control characters name themselves by their code alone.
    const bool control = shown < 0x20 || (shown >= 0x7F && shown < 0xA0);
    std::string text;
    if (!control) {
        fontformats::appendUtf8(text, shown);
        text += " ";
    }
    return text + code;
}

bool wholeFontFor(const uint8_t* table, int count, int height, WholeFont* whole) {
    const KeptFont& kept = lastRead();
    const fontformats::Font& font = kept.font;
    if (!kept.byPosition || font.glyphs.size() < static_cast<size_t>(count) ||
        font.height != height)
        return false;
    for (int g = 0; g < count; ++g)
        if (memcmp(font.glyphs[g].rows.data(), table + g * height, static_cast<size_t>(height)) !=
            0)
            return false;
    // The console holds up to 512 glyphs: a larger font gives its first 512.
    constexpr size_t consoleGlyphs = 512;
    const size_t shown = std::min(font.glyphs.size(), consoleGlyphs);
    whole->count = static_cast<int>(shown);
    whole->rows.clear();
    for (size_t g = 0; g < shown; ++g)
        whole->rows.insert(whole->rows.end(), font.glyphs[g].rows.begin(),
                           font.glyphs[g].rows.begin() + height);
    // The font's own table; without one, code page 437's for the first 256.
    whole->map.clear();
    fontformats::Font cp437;
    cp437.glyphs.resize(fontformats::glyphCount);
    const bool own = font.table == fontformats::Table::unicode;
    for (size_t g = 0; g < shown; ++g) {
        if (!own && g >= static_cast<size_t>(fontformats::glyphCount)) break;
        for (const std::u32string& c : fontformats::charactersOf(own ? font : cp437, g))
            if (c.size() == 1) whole->map.push_back({c[0], static_cast<uint16_t>(g)});
    }
    return true;
}

}  // namespace host
