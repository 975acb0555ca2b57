// Fonts in the formats other tools keep them in: the Linux console's PSF,
// X's BDF, a PNG sheet, raw glyph rows, and the C source text, beside the
// editor's own font file. Every format is read into one in-memory font that
// keeps what the file holds: any number of glyphs in the file's order, each
// with the Unicode characters and sequences the file gives it. Formats that
// hold 256 glyphs in code page 437 order and nothing else (the font file,
// the C source) are written from a code page 437 view of that font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace fontformats {

// The slots of code page 437 (and of the editor's font file).
constexpr int glyphCount = 256;
constexpr int glyphWidth = 8;
constexpr int maxHeight = 32;
// No input is taken in beyond this many bytes (a gzip input unpacked).
constexpr size_t maxInputBytes = 4 * 1024 * 1024;
// More glyphs than any font has; a file that says more is refused.
constexpr size_t mostGlyphs = 65536;

// What a font's Unicode table may hold: no real font comes near these, and a
// file beyond them (a table naming one character millions of times) would
// take memory and output out of all proportion to its size. A character or
// sequence listed twice for one glyph counts once.
constexpr size_t mostCharactersPerGlyph = 256;          // single characters and sequences
constexpr size_t mostTableCharacters = 2 * mostGlyphs;  // the whole font's
constexpr size_t longestSequence = 16;                  // characters of one sequence

using GlyphRows = std::array<uint8_t, maxHeight>;

// A glyph: its rows (bit 7 the leftmost pixel; rows at and past the font's
// height are zero) and what the file says it shows: single characters and
// sequences (a base character with combining marks), in the file's order.
struct Glyph {
    GlyphRows rows{};
    std::vector<std::u32string> characters;
    long code = -1;  // a BDF glyph's own code, in a font not encoded in Unicode
    bool operator==(const Glyph&) const = default;
};

// Where a font's characters come from.
enum class Table : uint8_t {
    cp437,  // the format has no table (font file, raw rows, a sheet without one): glyph c is code
            // page 437's c
    none,   // the format could have given one and did not (a PSF without a table, a BDF in codes of
            // its own)
    unicode,  // the file names each glyph's characters
};

// `outline` is a TrueType or OpenType font, read only: made into a font of
// the cell that ReadOptions gives.
enum class Format { fontFile, psf, bdf, png, cSource, raw, xbin, outline };

// One glyph entry of a BDF file, as it came: `head` from the end of the
// entry before (comments and other lines between entries included) through
// the STARTCHAR, ENCODING, SWIDTH, DWIDTH, BBX and any other lines to the
// BITMAP line, `bitmap` its rows and the ENDCHAR line; line ends included.
struct BdfEntry {
    std::string head, bitmap;
    bool operator==(const BdfEntry&) const = default;
};

// What the file a font was read from holds besides its glyphs' rows and
// characters, so that the font written again to that format gives the same
// bytes, with only what was edited made anew. The writers use it when they
// write the format it came from; a font made here has none.
struct FontSource {
    std::optional<Format> format;  // the format read; none for a font made here
    bool gzip = false;             // the file was gzipped (a PSF)
    // PSF: the version these facts are of, the header fields that the font
    // does not say, and the table entries that are not as the writer writes
    // their characters (a glyph's entry as it came, without its separator;
    // empty where the writer gives the same bytes).
    int psfVersion = 0;
    uint8_t psf1Mode = 0;
    uint32_t psf2Version = 0, psf2Flags = 0;
    std::vector<uint8_t> psf2HeaderExtra;          // a header larger than 32 bytes: the rest of it
    std::vector<std::vector<uint8_t>> psfEntries;  // by glyph
    std::vector<uint8_t> psfTrailing;              // what follows the table (or the glyphs)
    // BDF: the lines from STARTFONT up to and including CHARS, every glyph's
    // entries (a glyph listed for several characters has one for each), and
    // ENDFONT with what follows it, as they came; the cell they were read
    // into, and whether the encodings are Unicode characters.
    std::string bdfHeader;
    std::vector<std::vector<BdfEntry>> bdfEntries;  // by glyph
    std::string bdfTail;
    bool bdfUnicode = false;
    int bdfHeight = 0, bdfAscent = 0;
    long bdfBoxX = 0;  // FONTBOUNDINGBOX's x offset: the cell's left edge
    bool operator==(const FontSource&) const = default;
};

struct Font {
    int height = 0;
    std::vector<Glyph> glyphs;
    Table table = Table::cp437;
    // Facts of the file it was read from, so that the font is written back as it came.
    int psfVersion = 0;    // 1 or 2 for a PSF
    std::string registry;  // CHARSET_REGISTRY-CHARSET_ENCODING of a BDF not in Unicode
    FontSource source;
    // The same font: glyphs, table and facts; how its file was laid out (`source`) is not compared.
    bool operator==(const Font& other) const {
        return height == other.height && glyphs == other.glyphs && table == other.table &&
               psfVersion == other.psfVersion && registry == other.registry;
    }
};

// A font's details as one private, versioned byte record: everything a Font
// holds but its height, its number of glyphs and each glyph's rows and
// characters (the table kind, the PSF version, the registry, each glyph's
// own code, and `source`, which tells a glyph the editor changed from one it
// did not). The record is packed with zlib.
std::vector<uint8_t> encodeFontDetails(const Font& font);
// Puts a record's details into `font`, whose height, glyphs, rows and
// characters are already there. Details of glyph n go to glyph n: glyphs past
// those the record knows (added ones) get none, and details of glyphs the
// font no longer has are not used. False, and `font` unchanged, for a record
// that is not one this version of encodeFontDetails made.
bool decodeFontDetails(std::span<const uint8_t> record, Font& font);

// A font as 256 glyphs in code page 437 order: what the editor's font file
// and the C source hold. `given` tells the slots the font gave a glyph for.
struct Cp437Font {
    int height = 0;
    std::array<GlyphRows, glyphCount> glyphs{};
    std::array<bool, glyphCount> given{};
    int provided() const;
};

// How a font becomes 256 code page 437 slots.
enum class Cp437Way : uint8_t {
    asStored,  // glyph c in slot c, unless the font's table or codes place it (a font in code page
               // 437 order stays as it is)
    byCharacter,  // placed by their Unicode characters (or a BDF's own codes); slots that none
                  // names stay blank
    firstGlyphs,  // glyphs 0 to 255 as they stand
};
Cp437Font cp437View(const Font& font, Cp437Way way);
// True when the font needs no placing: at most 256 glyphs, each in the slot of
// the code page 437 characters it names (a font without a table counts).
bool inCp437Order(const Font& font);
// The characters glyph `index` shows: its own, or by its place where the
// format has no table.
std::vector<std::u32string> charactersOf(const Font& font, size_t index);
// What the font names: single characters and sequences, every glyph's.
size_t characterCount(const Font& font);

// The glyph each code page 437 slot takes when the font is placed by its
// characters (or a BDF's own codes), -1 for none.
std::array<long, glyphCount> cp437Placement(const Font& font);

// What a move into code page 437 order keeps and loses.
struct Cp437Loss {
    int glyphsKept = 0, glyphsLost = 0;
    int charactersKept = 0, charactersLost = 0;
};
Cp437Loss cp437Loss(const Font& font, Cp437Way way);

// What a file holds, as read.
struct FontInfo {
    std::string format;       // "PSF2", "BDF 2.1", ...
    long width = glyphWidth;  // glyph cell width in pixels, as the file says
    long height = 0;          // glyph cell height in rows, as the file says
    long glyphCount = 0;      // glyphs in the file, as the file says
    bool unicodeTable = false;
    int cp437Provided = 0;  // code page 437 characters the file gives a glyph for
};

// The characters a font made from an outline font holds, and in what order.
enum class Charset : uint8_t {
    cp437,     // 256 glyphs in code page 437 order
    latin1,    // the console's sets: 256 glyphs (the union 512), ASCII at its own codes and
    latin2,    // code page 437's line and block characters at theirs (B0h-DFh), the rest in
    cyrillic,  // the order of their code points
    greek,
    consoleUnion,
};
// The set a word of the command line names (cp437, latin1, latin2, cyrillic,
// greek, union).
std::optional<Charset> charsetFromWord(std::string_view word);
// The set's glyphs in glyph order, each with the characters it stands for:
// the first is the one drawn, the others show alike (a no-break space as
// the space); a glyph of the set that shows nothing has none.
std::vector<std::vector<char32_t>> charsetGlyphs(Charset charset);
const char* charsetName(Charset charset);

// An outline font's cell: rows 8 to 32.
constexpr int minOutlineHeight = 8;
// No outline font is read beyond this many bytes (the largest of the
// system's, CJK fonts, are about 20 MB).
constexpr size_t maxOutlineBytes = 32 * 1024 * 1024;
constexpr int minOutlinePixels = 4, maxOutlinePixels = 96;

struct ReadOptions {
    int height = 0;      // rows per glyph of raw input (of the cell, for an outline font); 0 takes
                         // it from the size
    int glyphCount = 0;  // glyphs of raw input or a sheet without its table; 0 from the size
    // An outline font: the characters, and the pixel size and the baseline
    // (rows above it) where not chosen to fit the cell (0).
    Charset charset = Charset::cp437;
    int pixelSize = 0;
    int baseline = 0;
};

// The glyph that the cell of 8 x `height` gets for a box-drawing, block or
// shade character (U+2500-U+259F): lines at the cell's middle row and column
// that reach its edges, so that they meet their neighbours'; false for any
// other character.
bool lineGraphicsGlyph(char32_t character, int height, GlyphRows& rows);
constexpr bool isLineGraphics(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

struct WriteOptions {
    bool psf1 = false;                    // PSF version 1 instead of 2
    bool gzip = false;                    // PSF packed with gzip
    std::string name;                     // the font's name, for formats that keep one
    Cp437Way cp437 = Cp437Way::asStored;  // for the font file and the C source
};

struct ReadResult {
    Font font;
    FontInfo info;
    std::string error;          // empty when the font was read
    bool shapeRefused = false;  // the error is the glyphs' width or height; `info` holds them
    std::vector<std::string> warnings;
    // A font made from an outline font: what was made of it, and the
    // characters that it lacks (left blank), as lines for --info.
    std::vector<std::string> made;
};

// A font's table gathered as a reader meets it, glyph by glyph, within the
// bounds above: what a glyph already lists is dropped, and a table past a
// bound is refused with an error that names the bound.
class TableReader {
  public:
    // The characters that follow are glyph `glyph`'s and go to `list`.
    void startGlyph(size_t glyph, std::vector<std::u32string>* list);
    // Adds a character or sequence (an empty one names nothing and is
    // passed over); false, with `error` set, past a bound.
    bool add(std::u32string character, std::string* error);
    // False, with `error` set, when `sequence` (being read) is already
    // longer than a sequence may be.
    static bool sequenceFits(const std::u32string& sequence, std::string* error);

  private:
    size_t glyph_ = 0;
    std::vector<std::u32string>* list_ = nullptr;
    std::unordered_set<std::u32string> listed_;  // what `list_` holds, once it is long
    size_t total_ = 0;
};

// The format a file name asks for (case-insensitive): .fnt, .psf, .psf.gz,
// .bdf, .png, .c, .h, .fNN, .bin, .raw, .xb. `rawHeight` gets NN of .fNN, and
// `gzip` whether the name ends in .gz.
std::optional<Format> formatFromName(std::string_view name, int* rawHeight, bool* gzip);
// The format named by a word of the command line ("psf", "bdf", ...).
std::optional<Format> formatFromWord(std::string_view word);
// The format that a file's first bytes show it is in (PSF1/PSF2 magic, gzip,
// the PNG signature, STARTFONT, the XBIN id), or none.
std::optional<Format> formatFromContent(std::span<const uint8_t> bytes);
bool canRead(Format format);

ReadResult readFont(Format format, std::span<const uint8_t> bytes, const ReadOptions& options);
// Writes `font` in `format` to `out`; an error text, or empty. What the
// format cannot hold of the font is said in `warnings`.
std::string writeFont(Format format, const Font& font, const WriteOptions& options,
                      std::vector<uint8_t>& out, std::vector<std::string>* warnings = nullptr);

// --- per format (used through readFont/writeFont) ---
ReadResult readFontFile(std::span<const uint8_t> bytes);
void writeFontFile(const Cp437Font& font, std::vector<uint8_t>& out);
ReadResult readPsf(std::span<const uint8_t> bytes);
std::string writePsf(const Font& font, bool psf1, std::vector<uint8_t>& out,
                     std::vector<std::string>* warnings = nullptr);
ReadResult readBdf(std::span<const uint8_t> bytes);
void writeBdf(const Font& font, std::string_view name, std::vector<uint8_t>& out);
ReadResult readPng(std::span<const uint8_t> bytes, int glyphCount = 0);
std::string writePng(const Font& font, std::vector<uint8_t>& out);
ReadResult readRaw(std::span<const uint8_t> bytes, int height, int glyphCount = 0);
void writeRaw(const Font& font, std::vector<uint8_t>& out);
void writeC(const Cp437Font& font, std::vector<uint8_t>& out);
// A TrueType or OpenType font made into glyphs of 8 x options.height
// (FreeType's monochrome rasteriser with the font's hinting). A height
// outside 8 to 32 is refused (`shapeRefused`) only once the file is found
// good, so that a read without one tells whether the file can be made.
ReadResult readOutline(std::span<const uint8_t> bytes, const ReadOptions& options);
// Whether the bytes start as a TrueType or OpenType font (or a collection).
bool isOutlineFont(std::span<const uint8_t> bytes);

// Why a font is not written as an XBIN from scratch: only into art.
constexpr char xbinWrittenOnlyInto[] =
    "an XBIN is art with its font in it; a font goes into one with glymconv --into ART.xb FONT "
    "OUT.xb";
// Where an XBIN's parts lie, as its header says and its length allows.
struct XbinLayout {
    int columns = 0, rows = 0;  // the image, in characters
    int fontHeight = 0;         // rows a glyph, as the header says
    int glyphs = 0;             // 256, or 512 with the 512-character flag
    bool palette = false, font = false, compressed = false;
    size_t fontAt = 0, fontBytes = 0;  // the font's bytes (none without the font flag)
    size_t imageEnd = 0;               // where the image data ends
};
// Checks the whole file (header, palette, font and image data against the
// file's length); an error text, or empty.
std::string xbinLayout(std::span<const uint8_t> bytes, XbinLayout* layout);
// Reads the font an XBIN holds; one without a font of its own is refused.
ReadResult readXbin(std::span<const uint8_t> bytes);
// A copy of the art with its font's rows replaced by `font`'s, every other
// byte as it was; the font must be of the art's glyph count and height.
std::string replaceXbinFont(std::span<const uint8_t> art, const Font& font,
                            std::vector<uint8_t>& out);

// gzip through zlib. Unpacking stops with an error past maxInputBytes.
bool isGzip(std::span<const uint8_t> bytes);
std::string gunzip(std::span<const uint8_t> packed, std::vector<uint8_t>& out);
std::string gzip(std::span<const uint8_t> plain, std::vector<uint8_t>& out);

// UTF-8 of one character (text/utf8.h's encodeUtf8), appended.
void appendUtf8(std::string& out, char32_t c);

// The warning about the code page 437 characters a placed font lacks, or empty.
std::string missingWarning(const Cp437Font& font);

}  // namespace fontformats
