// Fonts in the formats other tools keep them in: the Linux console's PSF,
// X's BDF, a PNG sheet, raw glyph rows, and the C source text, beside the
// editor's own font file. Each format has a reader and a writer over one
// in-memory font of 256 glyphs in code page 437 order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fontformats {

constexpr int glyphCount = 256;
constexpr int glyphWidth = 8;
constexpr int maxHeight = 32;
// No input is taken in beyond this many bytes (a gzip input unpacked).
constexpr size_t maxInputBytes = 4 * 1024 * 1024;

using GlyphRows = std::array<uint8_t, maxHeight>;

// 256 glyphs 8 pixels wide, `height` rows each; glyphs[c][r] is row r of
// code page 437 character c, bit 7 the leftmost pixel. Rows at and past
// `height` are zero.
struct Font {
    int height = 0;
    std::array<GlyphRows, glyphCount> glyphs{};
};

enum class Format { fontFile, psf, bdf, png, cSource, raw };

// What a file holds, as read.
struct FontInfo {
    std::string format;       // "PSF2", "BDF 2.1", ...
    int width = glyphWidth;   // glyph cell width in pixels
    int height = 0;           // glyph cell height in rows
    int glyphCount = 0;   // glyphs in the file
    bool unicodeTable = false;
    int cp437Provided = 0;    // code page 437 characters the file gives a glyph for
};

struct ReadOptions {
    int height = 0;  // rows per glyph of raw input; 0 takes it from the size
};

struct WriteOptions {
    bool psf1 = false;  // PSF version 1 instead of 2
    bool gzip = false;  // PSF packed with gzip
    std::string name;   // the font's name, for formats that keep one
};

struct ReadResult {
    Font font;
    FontInfo info;
    std::string error;  // empty when the font was read
    bool shapeRefused = false;  // the error is the glyphs' width or height; `info` holds them
    std::vector<std::string> warnings;
};

// The format a file name asks for (case-insensitive): .fnt, .psf, .psf.gz,
// .bdf, .png, .c, .h, .fNN, .bin, .raw. `rawHeight` gets NN of .fNN, and
// `gzip` whether the name ends in .gz.
std::optional<Format> formatFromName(std::string_view name, int* rawHeight, bool* gzip);
// The format named by a word of the command line ("psf", "bdf", ...).
std::optional<Format> formatFromWord(std::string_view word);
// The format that a file's first bytes show it is in (PSF1/PSF2 magic, gzip,
// the PNG signature, STARTFONT), or none.
std::optional<Format> formatFromContent(std::span<const uint8_t> bytes);
// The words formatFromWord takes, for help texts.
extern const char* const formatWords[6];
bool canRead(Format format);

ReadResult readFont(Format format, std::span<const uint8_t> bytes, const ReadOptions& options);
// Writes `font` in `format` to `out`; an error text, or empty.
std::string writeFont(Format format, const Font& font, const WriteOptions& options,
                      std::vector<uint8_t>& out);

// --- per format (used through readFont/writeFont) ---
ReadResult readFontFile(std::span<const uint8_t> bytes);
void writeFontFile(const Font& font, std::vector<uint8_t>& out);
ReadResult readPsf(std::span<const uint8_t> bytes);
void writePsf(const Font& font, bool psf1, std::vector<uint8_t>& out);
ReadResult readBdf(std::span<const uint8_t> bytes);
void writeBdf(const Font& font, std::string_view name, std::vector<uint8_t>& out);
ReadResult readPng(std::span<const uint8_t> bytes);
std::string writePng(const Font& font, std::vector<uint8_t>& out);
ReadResult readRaw(std::span<const uint8_t> bytes, int height);
void writeRaw(const Font& font, std::vector<uint8_t>& out);
void writeC(const Font& font, std::vector<uint8_t>& out);

// gzip through zlib. Unpacking stops with an error past maxInputBytes.
bool isGzip(std::span<const uint8_t> bytes);
std::string gunzip(std::span<const uint8_t> packed, std::vector<uint8_t>& out);
std::string gzip(std::span<const uint8_t> plain, std::vector<uint8_t>& out);

// Places glyphs that a file lists by Unicode character into code page 437
// order. The first glyph offered for a code keeps it.
class Cp437Placement {
  public:
    explicit Cp437Placement(Font& font) : font_(font) {}
    void offer(char32_t character, const GlyphRows& rows);
    int provided() const { return provided_; }
    std::vector<int> missing() const;

  private:
    enum class Placed : uint8_t { none, equivalent, own };
    Font& font_;
    std::array<Placed, glyphCount> placed_{};
    int provided_ = 0;
};
// Adds the warning about the code page 437 characters a tabled font lacks.
void warnAboutMissing(const Cp437Placement& placement, ReadResult& result);

}  // namespace fontformats
