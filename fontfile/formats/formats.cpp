// Format names, recognition by content, and the one entry point per direction.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "fontfile/formats/cp437.h"
#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

bool endsWith(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    name = name.substr(name.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != suffix[i]) return false;
    return true;
}

bool startsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

const char* const formatWords[6] = {"fnt", "psf", "bdf", "png", "c", "raw"};

std::optional<Format> formatFromWord(std::string_view word) {
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "fnt") return Format::fontFile;
    if (lower == "psf") return Format::psf;
    if (lower == "bdf") return Format::bdf;
    if (lower == "png") return Format::png;
    if (lower == "c" || lower == "h") return Format::cSource;
    if (lower == "raw" || lower == "bin") return Format::raw;
    return std::nullopt;
}

std::optional<Format> formatFromName(std::string_view name, int* rawHeight, bool* gzip) {
    *rawHeight = 0;
    *gzip = endsWith(name, ".gz");
    if (*gzip) name.remove_suffix(3);
    if (*gzip) return endsWith(name, ".psf") ? std::optional(Format::psf) : std::nullopt;
    if (endsWith(name, ".fnt")) return Format::fontFile;
    if (endsWith(name, ".psf")) return Format::psf;
    if (endsWith(name, ".bdf")) return Format::bdf;
    if (endsWith(name, ".png")) return Format::png;
    if (endsWith(name, ".c") || endsWith(name, ".h")) return Format::cSource;
    if (endsWith(name, ".bin") || endsWith(name, ".raw")) return Format::raw;
    // .fNN: raw rows, NN of them a glyph.
    if (name.size() >= 4) {
        std::string_view end = name.substr(name.size() - 4);
        if (end[0] == '.' && (end[1] == 'f' || end[1] == 'F') && std::isdigit((unsigned char)end[2]) &&
            std::isdigit((unsigned char)end[3])) {
            *rawHeight = (end[2] - '0') * 10 + (end[3] - '0');
            return Format::raw;
        }
    }
    return std::nullopt;
}

bool isGzip(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::optional<Format> formatFromContent(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "\x36\x04") || startsWith(bytes, "\x72\xB5\x4A\x86")) return Format::psf;
    if (isGzip(bytes)) return Format::psf;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) return Format::png;
    if (startsWith(bytes, "STARTFONT")) return Format::bdf;
    return std::nullopt;
}

bool canRead(Format format) {
    return format != Format::cSource;
}

ReadResult readFont(Format format, std::span<const uint8_t> bytes, const ReadOptions& options) {
    switch (format) {
        case Format::fontFile:
            return readFontFile(bytes);
        case Format::psf:
            return readPsf(bytes);
        case Format::bdf:
            return readBdf(bytes);
        case Format::png:
            return readPng(bytes);
        case Format::raw:
            return readRaw(bytes, options.height);
        case Format::cSource:
            break;
    }
    ReadResult result;
    result.error = "C source cannot be read, only written";
    return result;
}

std::string writeFont(Format format, const Font& font, const WriteOptions& options,
                      std::vector<uint8_t>& out) {
    out.clear();
    switch (format) {
        case Format::fontFile:
            writeFontFile(font, out);
            return "";
        case Format::psf: {
            writePsf(font, options.psf1, out);
            if (!options.gzip) return "";
            std::vector<uint8_t> packed;
            std::string error = gzip(out, packed);
            out.swap(packed);
            return error;
        }
        case Format::bdf:
            writeBdf(font, options.name, out);
            return "";
        case Format::png:
            return writePng(font, out);
        case Format::cSource:
            writeC(font, out);
            return "";
        case Format::raw:
            writeRaw(font, out);
            return "";
    }
    return "unknown format";
}

// A glyph listed for a code's own character wins over one listed for an
// equivalent of it, whichever comes first in the file.
void Cp437Placement::offer(char32_t character, const GlyphRows& rows) {
    const int own = unicodeToCp437(character);
    const int code = own >= 0 ? own : cp437GlyphFor(character);
    if (code < 0) return;
    const Placed how = own >= 0 ? Placed::own : Placed::equivalent;
    if (placed_[code] >= how) return;
    if (placed_[code] == Placed::none) ++provided_;
    placed_[code] = how;
    font_.glyphs[code] = rows;
}

std::vector<int> Cp437Placement::missing() const {
    std::vector<int> codes;
    for (int code = 0; code < glyphCount; ++code)
        if (placed_[code] == Placed::none) codes.push_back(code);
    return codes;
}

void warnAboutMissing(const Cp437Placement& placement, ReadResult& result) {
    const std::vector<int> codes = placement.missing();
    if (codes.empty()) return;
    constexpr size_t listed = 8;
    std::string text = std::to_string(codes.size()) +
                       (codes.size() == 1 ? " character" : " characters") +
                       " of code page 437 not in the font, left blank:";
    char code[8];
    for (size_t i = 0; i < codes.size() && i < listed; ++i) {
        std::snprintf(code, sizeof code, " %02Xh", codes[i]);
        text += code;
    }
    if (codes.size() > listed) text += " ...";
    result.warnings.push_back(text);
}

}  // namespace fontformats
