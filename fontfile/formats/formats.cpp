// Format names, recognition by content, and the one entry point per direction.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "fontfile/formats/font.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace fontformats {

namespace {

// Only the name is lowered, so `suffix` must be given in lower case: "VGA.FNT" matches ".fnt", but
// nothing would match ".FNT".
bool endsWith(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    name = name.substr(name.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != suffix[i]) return false;
    return true;
}

// The length is tested first, so a file shorter than the signature is never read past its end.
// `magic` made from a literal ends at its first zero byte, so a signature holding one would be cut
// short there.
bool startsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

// Must be called before the first `add` of each glyph. Only the pointer is kept, so `list` has to
// stay where it is while characters are added. The set is emptied because it belongs to the
// previous glyph's list; `total_` is left alone, since its limit is for the whole font.
void TableReader::startGlyph(size_t glyph, std::vector<std::u32string>* list) {
    glyph_ = glyph;
    list_ = list;
    listed_.clear();
}

// Returns false only when a limit is passed, with the reason in `error`. An empty character or one
// the glyph already has is skipped and still returns true.
bool TableReader::add(std::u32string character, std::string* error) {
    if (character.empty()) return true;
    if (!sequenceFits(character, error)) return false;
    // A glyph's few characters are looked through; a long list is looked
    // up in a set of them, made once it grows long.
    constexpr size_t shortList = 16;
    if (list_->size() < shortList) {
        if (std::find(list_->begin(), list_->end(), character) != list_->end()) return true;
    } else {
        // An empty set means it has not been made for this glyph yet. With 16 characters in the
        // list, the next `add` copies all 16 in, and later calls find the set ready.
        if (listed_.empty()) listed_.insert(list_->begin(), list_->end());
        if (listed_.contains(character)) return true;
    }
    // Tested after the search for duplicates, so repeating a name on a full glyph is not an error.
    if (list_->size() >= mostCharactersPerGlyph) {
        *error = "the Unicode table gives glyph " + std::to_string(glyph_) + " more than " +
                 std::to_string(mostCharactersPerGlyph) + " characters, the most a glyph may have";
        return false;
    }
    if (total_ >= mostTableCharacters) {
        *error = "the Unicode table names more than " + std::to_string(mostTableCharacters) +
                 " characters, the most a font may have";
        return false;
    }
    ++total_;
    // Keeps the set in step with the list once it exists. It has to come before the push, which
    // moves `character` away.
    if (!listed_.empty()) listed_.insert(character);
    list_->push_back(std::move(character));
    return true;
}

bool TableReader::sequenceFits(const std::u32string& sequence, std::string* error) {
    if (sequence.size() <= longestSequence) return true;
    *error = "the Unicode table has a sequence of more than " + std::to_string(longestSequence) +
             " characters, the longest a sequence may be";
    return false;
}

// Takes a bare word without a dot, in either case, and matches it whole. An unknown word gives
// nullopt.
std::optional<Format> formatFromWord(std::string_view word) {
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "fnt") return Format::fontFile;
    if (lower == "psf") return Format::psf;
    if (lower == "bdf") return Format::bdf;
    if (lower == "png") return Format::png;
    if (lower == "c" || lower == "h") return Format::cSource;
    if (lower == "raw" || lower == "bin") return Format::raw;
    if (lower == "xb" || lower == "xbin") return Format::xbin;
    if (lower == "ttf" || lower == "otf" || lower == "outline") return Format::outline;
    return std::nullopt;
}

// Both outputs are set on every call, whatever the result. "a.psf.gz" gives `gzip` true and, with
// the ending taken off, psf; "a.fnt.gz" gives nullopt with `gzip` still true, as PSF is the one
// format taken from a gzip name.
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
    if (endsWith(name, ".xb")) return Format::xbin;
    if (endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".ttc"))
        return Format::outline;
    // .fNN: raw rows, NN of them a glyph.
    if (name.size() >= 4) {
        std::string_view end = name.substr(name.size() - 4);
        // "vga.f16" ends in ".f16", which gives a height of 1 * 10 + 6 = 16. Two digits are
        // required, so 8 rows are written ".f08". The height is not checked against a range here.
        if (end[0] == '.' && (end[1] == 'f' || end[1] == 'F') &&
            std::isdigit((unsigned char)end[2]) && std::isdigit((unsigned char)end[3])) {
            *rawHeight = (end[2] - '0') * 10 + (end[3] - '0');
            return Format::raw;
        }
    }
    return std::nullopt;
}

bool isGzip(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

// Goes by signatures at the start of the bytes. The editor's font file, raw rows and C source are
// not looked for, so nullopt does not mean that the bytes cannot be read, only that the format
// must come from elsewhere.
std::optional<Format> formatFromContent(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "\x36\x04") || startsWith(bytes, "\x72\xB5\x4A\x86")) return Format::psf;
    // Gzip is taken for a packed PSF without unpacking it to look; whether it is one shows only
    // when it is read.
    if (isGzip(bytes)) return Format::psf;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) return Format::png;
    if (startsWith(bytes, "STARTFONT")) return Format::bdf;
    if (startsWith(bytes, "XBIN\x1A")) return Format::xbin;
    if (isOutlineFont(bytes)) return Format::outline;
    return std::nullopt;
}

// Has to agree with `readAs`, where C source is the one case that leads to an error instead of a
// reader.
bool canRead(Format format) {
    return format != Format::cSource;
}

namespace {

// The switch has no default; C source breaks out of it to the error below. Only the PNG, raw and
// outline readers are given anything from `options`.
ReadResult readAs(Format format, std::span<const uint8_t> bytes, const ReadOptions& options) {
    switch (format) {
        case Format::fontFile:
            return readFontFile(bytes);
        case Format::psf:
            return readPsf(bytes);
        case Format::bdf:
            return readBdf(bytes);
        case Format::png:
            return readPng(bytes, options.glyphCount);
        case Format::raw:
            return readRaw(bytes, options.height, options.glyphCount);
        case Format::xbin:
            return readXbin(bytes);
        case Format::outline:
            return readOutline(bytes, options);
        case Format::cSource:
            break;
    }
    ReadResult result;
    result.error = "C source cannot be read, only written";
    return result;
}

}  // namespace

ReadResult readFont(Format format, std::span<const uint8_t> bytes, const ReadOptions& options) {
    ReadResult result = readAs(format, bytes, options);
    // Every font read knows its format, so that it can be saved back as it came.
    if (result.error.empty()) result.font.source.format = format;
    return result;
}

// An empty string means success, anything else is the error text. `out` is emptied first, so it
// never keeps bytes from an earlier call. Warnings do not stop the writing, and `warnings` may be
// null for raw rows, where it is tested before use.
std::string writeFont(Format format, const Font& font, const WriteOptions& options,
                      std::vector<uint8_t>& out, std::vector<std::string>* warnings) {
    out.clear();
    switch (format) {
        case Format::fontFile:
            writeFontFile(cp437View(font, options.cp437), out);
            return "";
        case Format::psf: {
            std::string error = writePsf(font, options.psf1, out, warnings);
            // Packing is done only when asked for and only after the PSF was written without
            // error.
            if (!error.empty() || !options.gzip) return error;
            std::vector<uint8_t> packed;
            error = gzip(out, packed);
            // The swap is made whether or not `gzip` reported an error, so the bytes in `out`
            // count only when the returned string is empty.
            out.swap(packed);
            return error;
        }
        case Format::bdf:
            writeBdf(font, options.name, out);
            return "";
        case Format::png:
            return writePng(font, out);
        case Format::cSource:
            writeC(cp437View(font, options.cp437), out);
            return "";
        case Format::raw:
            if (warnings && font.table == Table::unicode)
                warnings->push_back("raw rows keep no Unicode table: the font's " +
                                    std::to_string(characterCount(font)) +
                                    " characters are not written");
            writeRaw(font, out);
            return "";
        case Format::xbin:
            return xbinWrittenOnlyInto;
        case Format::outline:
            return "an outline font (TrueType, OpenType) is read, not written";
    }
    // Each case above returns, so this is reached only by a value that is none of the listed
    // formats.
    return "unknown format";
}

void appendUtf8(std::string& out, char32_t c) {
    char bytes[utf8MostBytes];
    // `encodeUtf8` fills the buffer and gives its length while the arguments are worked out,
    // before `append` reads the bytes.
    out.append(bytes, encodeUtf8(c, bytes));
}

int Cp437Font::provided() const {
    int count = 0;
    for (bool g : given) count += g;
    return count;
}

// Returns an empty string when no code is missing, so callers can test for that instead of
// counting.
std::string missingWarning(const Cp437Font& font) {
    std::vector<int> codes;
    for (int code = 0; code < glyphCount; ++code)
        if (!font.given[code]) codes.push_back(code);
    if (codes.empty()) return "";
    constexpr size_t listed = 8;
    std::string text = std::to_string(codes.size()) +
                       (codes.size() == 1 ? " character" : " characters") +
                       " of code page 437 not in the font, left blank:";
    // Codes stay below 256, so each takes a space, two hex digits, "h" and the closing zero: 219
    // becomes " DBh", 5 bytes of the 8.
    char code[8];
    for (size_t i = 0; i < codes.size() && i < listed; ++i) {
        std::snprintf(code, sizeof code, " %02Xh", codes[i]);
        text += code;
    }
    // The count at the front is of all the missing codes, though only 8 are listed: with 10
    // missing, the text says 10, names the first 8 and ends in " ...".
    if (codes.size() > listed) text += " ...";
    return text;
}

namespace {

// Places glyphs by Unicode character into code page 437 order. The first
// glyph offered for a code keeps it; a glyph listed for a code's own
// character wins over one listed for an equivalent of it, whichever comes
// first in the file.
class Cp437Placement {
  public:
    // Keeps a reference, so the font must outlive the placement. The slots start at -1 because 0
    // is a valid glyph index.
    explicit Cp437Placement(Cp437Font& font) : font_(font) { glyphOf_.fill(-1); }
    void offer(char32_t character, const GlyphRows& rows, size_t glyph) {
        const int own = unicodeToCp437(character);
        const int code = own >= 0 ? own : cp437GlyphFor(character);
        if (code < 0) return;
        const Placed how = own >= 0 ? Placed::own : Placed::equivalent;
        // Relies on the order none, equivalent, own. If glyph 5 took the code as an equivalent,
        // glyph 40 offering the code's own character replaces it; glyph 60 offering that character
        // again is then turned away, as equal rank does not replace.
        if (placed_[code] >= how) return;
        placed_[code] = how;
        glyphOf_[code] = static_cast<long>(glyph);
        font_.glyphs[code] = rows;
        font_.given[code] = true;
    }
    // The glyph that each code shows, or -1.
    const std::array<long, glyphCount>& placedGlyphs() const { return glyphOf_; }

  private:
    // The order of the values is their rank in `offer`, and `none` must stay first, since
    // `placed_{}` starts every slot at zero.
    enum class Placed : uint8_t { none, equivalent, own };
    Cp437Font& font_;
    std::array<Placed, glyphCount> placed_{};
    std::array<long, glyphCount> glyphOf_;
};

// Codes count only when the font has no table at all, and a single glyph with a code is enough.
bool placedByCodes(const Font& font) {
    if (font.table != Table::none) return false;
    for (const Glyph& g : font.glyphs)
        if (g.code >= 0) return true;
    return false;
}

// Places by character or by the font's own codes; fills `placedGlyph` with
// the glyph each slot shows.
Cp437Font placed(const Font& font, std::array<long, glyphCount>* placedGlyph) {
    Cp437Font view;
    view.height = font.height;
    placedGlyph->fill(-1);
    if (placedByCodes(font)) {
        for (size_t i = 0; i < font.glyphs.size(); ++i) {
            const long code = font.glyphs[i].code;
            // Glyphs without a code, or with one outside 0 to 255, have no slot. When two glyphs
            // carry the same code, the first keeps it.
            if (code < 0 || code >= glyphCount || view.given[code]) continue;
            view.glyphs[code] = font.glyphs[i].rows;
            view.given[code] = true;
            (*placedGlyph)[code] = static_cast<long>(i);
        }
        return view;
    }
    Cp437Placement placement(view);
    // Glyphs are offered in font order, which decides between offers of equal rank. Sequences of
    // several characters are passed over, since a slot stands for one character.
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        for (const std::u32string& c : font.glyphs[i].characters)
            if (c.size() == 1) placement.offer(c[0], font.glyphs[i].rows, i);
    *placedGlyph = placement.placedGlyphs();
    return view;
}

// Glyph i goes to slot i. Glyphs from 256 on are dropped, and slots past the end of a shorter font
// are not marked as given.
Cp437Font byPosition(const Font& font) {
    Cp437Font view;
    view.height = font.height;
    for (size_t i = 0; i < font.glyphs.size() && i < glyphCount; ++i) {
        // The rows are copied even when the slot ends up not given; a table affects only the
        // `given` mark.
        view.glyphs[i] = font.glyphs[i].rows;
        // With a table, a slot is given when the table names its character there.
        view.given[i] = font.table != Table::unicode;
        for (const std::u32string& c : font.glyphs[i].characters)
            if (c.size() == 1 && cp437GlyphFor(c[0]) == static_cast<int>(i)) view.given[i] = true;
    }
    return view;
}

// Decides between `placed` and `byPosition` for both `cp437View` and `cp437Loss`, so that the loss
// reported is that of the view made. Without a table or codes there is nothing to place by, and
// position is used whatever `way` says. The remaining way differs from `byCharacter` in leaving a
// font already in order as it stands.
bool placesByCharacter(const Font& font, Cp437Way way) {
    if (way == Cp437Way::firstGlyphs) return false;
    if (way == Cp437Way::byCharacter) return font.table == Table::unicode || placedByCodes(font);
    return !inCp437Order(font) && (font.table == Table::unicode || placedByCodes(font));
}

}  // namespace

bool inCp437Order(const Font& font) {
    // A font placed by its codes counts as out of order even if each code happens to equal its
    // position.
    if (font.glyphs.size() > glyphCount || placedByCodes(font)) return false;
    if (font.table != Table::unicode) return true;
    // Every glyph the table names shows its own code's character, and no
    // character stands away from its code; other names (a second space, a
    // sequence) only add to that. Slot 0 (NUL, never shown as such) may
    // stand for anything.
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        bool named = i == 0 || font.glyphs[i].characters.empty();
        for (const std::u32string& c : font.glyphs[i].characters) {
            const int code = c.size() == 1 ? cp437GlyphFor(c[0]) : -1;
            // Glyph 65 naming U+0042 fails here, because "B" has code 66. Slot 0 is tested too; it
            // is exempt only from having to be named.
            if (code >= 0 && code != static_cast<int>(i)) return false;
            named = named || code == static_cast<int>(i);
        }
        // Reached by a glyph whose names are all sequences or characters without a code: none of
        // them contradicts the position, but none confirms it.
        if (!named) return false;
    }
    return true;
}

Cp437Font cp437View(const Font& font, Cp437Way way) {
    if (!placesByCharacter(font, way)) return byPosition(font);
    // `placed` writes the glyph indexes through its pointer without a null test, so it needs an
    // array even though the view alone is wanted here.
    std::array<long, glyphCount> unused;
    return placed(font, &unused);
}

// Always places by character or code, without asking `placesByCharacter`, so for a font already in
// order it can differ from what `cp437View` shows by position.
std::array<long, glyphCount> cp437Placement(const Font& font) {
    std::array<long, glyphCount> placedGlyph;
    placed(font, &placedGlyph);
    return placedGlyph;
}

// With a Unicode table, `index` must be a glyph of the font, as it is not checked. With another
// kind of table the characters follow from the position alone: the code's own character first,
// then its equivalents. Positions from 256 on have none.
std::vector<std::u32string> charactersOf(const Font& font, size_t index) {
    if (font.table == Table::unicode) return font.glyphs[index].characters;
    if (index >= glyphCount || font.table == Table::none) return {};
    std::vector<std::u32string> list{std::u32string(1, cp437Characters[index])};
    for (size_t i = 0; i < cp437EquivalentCount; ++i)
        if (cp437Equivalents[i].code == index)
            list.push_back(std::u32string(1, cp437Equivalents[i].character));
    return list;
}

// A sequence counts as one, and a character named by two glyphs counts twice. Fonts without a
// Unicode table give 0.
size_t characterCount(const Font& font) {
    if (font.table != Table::unicode) return 0;
    size_t count = 0;
    for (const Glyph& g : font.glyphs) count += g.characters.size();
    return count;
}

Cp437Loss cp437Loss(const Font& font, Cp437Way way) {
    Cp437Loss loss;
    const int glyphs = static_cast<int>(font.glyphs.size());
    if (!placesByCharacter(font, way)) {
        // A font of 512 glyphs keeps 256 and loses 256; one of 100 keeps them all.
        loss.glyphsKept = glyphs < glyphCount ? glyphs : glyphCount;
        loss.glyphsLost = glyphs - loss.glyphsKept;
        // The slots say their code page 437 characters; any other name goes.
        for (size_t i = 0; i < font.glyphs.size(); ++i)
            for (const std::u32string& c : font.glyphs[i].characters) {
                const int code = c.size() == 1 ? cp437GlyphFor(c[0]) : -1;
                ++(code >= 0 && code == static_cast<int>(i) ? loss.charactersKept
                                                            : loss.charactersLost);
            }
        return loss;
    }
    std::array<long, glyphCount> placedGlyph;
    placed(font, &placedGlyph);
    // Marks glyphs, not slots, so a glyph shown at three codes is counted as kept once.
    std::vector<bool> kept(font.glyphs.size());
    for (long g : placedGlyph)
        if (g >= 0) kept[g] = true;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        if (kept[i]) ++loss.glyphsKept;
        for (const std::u32string& c : font.glyphs[i].characters) {
            const int code = c.size() == 1 ? cp437GlyphFor(c[0]) : -1;
            // A character is kept only where its own glyph holds the code. If glyphs 10 and 300
            // both list U+0041, glyph 10 takes code 65, and the name on glyph 300 counts as lost.
            const bool shown = code >= 0 && placedGlyph[code] == static_cast<long>(i);
            ++(shown ? loss.charactersKept : loss.charactersLost);
        }
    }
    loss.glyphsLost = glyphs - loss.glyphsKept;
    return loss;
}

}  // namespace fontformats
