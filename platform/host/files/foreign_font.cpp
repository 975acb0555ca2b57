// Fonts of other tools' formats, for the editor's load and save and the
// loader: recognised by their first bytes (raw rows by their name) and read
// and written through the converter's readers and writers.
//
// A font read here goes whole into the program's glyph store: every glyph,
// its characters, and a record of the file's details (its format, the PSF
// version, a BDF's registry and codes, the order of a BDF placed into code
// page 437 slots) that a save back to that format uses to write the font as
// it came. Nothing is kept here beside the store.
//
// An outline font (TrueType, OpenType) is made into a font of the height the
// program asks the user for (outlineHooks), where it can ask.
#include "platform/host/files/foreign_font.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "fontfile/font_model.h"
#include "fontfile/formats/font.h"
#include "platform/files.h"
#include "platform/host/files/whole_file.h"
#include "text/cp437.h"

namespace {

using fontformats::Format;

std::vector<uint8_t>& saveBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

bool startsAsFontFile(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= fontFileIdBytes &&
           memcmp(bytes.data(), fontFileIdText, fontFileIdBytes) == 0;
}

// What the last foreign save wrote, for its message.
std::string& savedFacts() {
    static std::string facts;
    return facts;
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --- the details record ---------------------------------------------------
// What a font read here holds beyond its rows, characters, height and glyph
// count, in the store's details: a version byte, the format it came in, the
// code page 437 slot each of its glyphs went to (none where the file's order
// was kept), then the converter's record of the file's facts.
constexpr uint8_t detailsVersion = 2;

struct Details {
    std::optional<Format> format;
    std::vector<long> slots;      // for each glyph of the file, in its order
    std::vector<uint8_t> record;  // fontformats::encodeFontDetails
};

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

std::vector<uint8_t> packDetails(const Details& d) {
    std::vector<uint8_t> out{detailsVersion, static_cast<uint8_t>(d.format ? 1 : 0),
                             static_cast<uint8_t>(d.format ? static_cast<int>(*d.format) : 0)};
    put32(out, static_cast<uint32_t>(d.slots.size()));
    for (long slot : d.slots) put32(out, static_cast<uint32_t>(slot));
    out.insert(out.end(), d.record.begin(), d.record.end());
    return out;
}

bool unpackDetails(const GlyphStore* store, Details* d) {
    const uint8_t* at = store->details;
    size_t left = store->detailBytes;
    if (left < 7 || at[0] != detailsVersion) return false;
    if (at[1]) d->format = static_cast<Format>(at[2]);
    const uint32_t slots = get32(at + 3);
    at += 7;
    left -= 7;
    if (left / 4 < slots) return false;
    for (uint32_t i = 0; i < slots; ++i, at += 4)
        d->slots.push_back(static_cast<int32_t>(get32(at)));
    left -= 4 * static_cast<size_t>(slots);
    d->record.assign(at, at + left);
    return true;
}

// --- between the converter's fonts and the store --------------------------
// A BDF whose every glyph has one code page 437 slot of its own, and whose
// characters all name that slot or none: the slot each glyph goes to, or
// empty when the font does not fit so.
std::vector<long> cp437Slots(const fontformats::Font& font) {
    if (font.glyphs.size() > static_cast<size_t>(fontformats::glyphCount)) return {};
    const std::array<long, fontformats::glyphCount> placed = fontformats::cp437Placement(font);
    std::vector<long> slots(font.glyphs.size(), -1);
    for (int c = 0; c < fontformats::glyphCount; ++c) {
        if (placed[c] < 0) continue;
        if (slots[placed[c]] >= 0) return {};  // one glyph in two slots
        slots[placed[c]] = c;
    }
    for (size_t g = 0; g < slots.size(); ++g) {
        if (slots[g] < 0) return {};
        if (font.table != fontformats::Table::unicode) continue;
        for (const std::u32string& ch : font.glyphs[g].characters) {
            const int code = ch.size() == 1 ? cp437GlyphFor(ch[0]) : -1;
            if (code >= 0 && code != slots[g]) return {};
        }
    }
    return slots;
}

// The readers keep sequences within what the store holds whole.
static_assert(fontformats::longestSequence == static_cast<size_t>(mostSequenceCharacters));

bool storeGlyph(GlyphStore* store, int32_t at, const fontformats::Glyph& glyph, int height) {
    memcpy(glyphRows(store, at), glyph.rows.data(), static_cast<size_t>(height));
    for (const std::u32string& ch : glyph.characters) {
        uint32_t characters[mostSequenceCharacters];
        const int count = static_cast<int>(ch.size());
        for (int i = 0; i < count; ++i) characters[i] = ch[static_cast<size_t>(i)];
        if (!appendCharacterEntry(store, at, characters, count)) return false;
    }
    return true;
}

// The font read into the empty store; false without the memory.
bool fontIntoStore(const fontformats::Font& font, const Details& details, GlyphStore* store) {
    const bool placed = !details.slots.empty();
    const int32_t glyphs =
        placed ? fontformats::glyphCount : static_cast<int32_t>(font.glyphs.size());
    if (!reserveGlyphs(store, glyphs, static_cast<int16_t>(font.height))) return false;
    store->glyphCount = glyphs;
    if (placed) {
        // The slots in code order, so that the characters stand in glyph order.
        std::vector<long> glyphOfSlot(fontformats::glyphCount, -1);
        for (size_t g = 0; g < details.slots.size(); ++g) glyphOfSlot[details.slots[g]] = g;
        for (int c = 0; c < fontformats::glyphCount; ++c)
            if (glyphOfSlot[c] >= 0 &&
                !storeGlyph(store, c, font.glyphs[static_cast<size_t>(glyphOfSlot[c])],
                            font.height))
                return false;
    } else {
        for (size_t g = 0; g < font.glyphs.size(); ++g)
            if (!storeGlyph(store, static_cast<int32_t>(g), font.glyphs[g], font.height))
                return false;
    }
    store->table = font.table == fontformats::Table::unicode ? tableUnicode
                   : font.table == fontformats::Table::none  ? tableNone
                                                             : tableByPlace;
    const std::vector<uint8_t> record = packDetails(details);
    return setStoreDetails(store, record.data(), static_cast<uint32_t>(record.size()));
}

fontformats::Glyph glyphOfStore(const GlyphStore* store, int32_t g, int height) {
    fontformats::Glyph glyph;
    memcpy(glyph.rows.data(), glyphRows(store, g), static_cast<size_t>(height));
    if (store->table != tableUnicode) return glyph;
    uint32_t at = 0;
    const uint32_t* characters = nullptr;
    for (int count; (count = glyphCharacterEntry(store, g, &at, &characters)) != 0;)
        glyph.characters.emplace_back(characters, characters + count);
    return glyph;
}

bool blank(const fontformats::Glyph& glyph) {
    return glyph.rows == fontformats::GlyphRows{} && glyph.characters.empty();
}

// The store as the converter's font for a save in `format`: every glyph, in
// the file's order where the font was placed into slots and goes back to its
// own format (the glyphs drawn in slots the file had none for after them).
fontformats::Font fontOfStore(const GlyphStore* store, int height, Format format,
                              Details* details) {
    fontformats::Font font;
    font.height = height;
    font.table = store->table == tableUnicode ? fontformats::Table::unicode
                 : store->table == tableNone  ? fontformats::Table::none
                                              : fontformats::Table::cp437;
    const bool known = unpackDetails(store, details);
    const bool placed = known && !details->slots.empty() && format == details->format;
    std::vector<int32_t> order;
    if (placed) {
        std::vector<bool> taken(static_cast<size_t>(store->glyphCount));
        for (long slot : details->slots)
            if (slot >= 0 && slot < store->glyphCount && !taken[slot]) {
                order.push_back(static_cast<int32_t>(slot));
                taken[slot] = true;
            }
        for (int32_t g = 0; g < store->glyphCount; ++g)
            if (!taken[g] && !blank(glyphOfStore(store, g, height))) order.push_back(g);
    } else {
        for (int32_t g = 0; g < store->glyphCount; ++g) order.push_back(g);
    }
    for (int32_t g : order) font.glyphs.push_back(glyphOfStore(store, g, height));
    // The file's facts (its table's kind, the PSF version, a BDF's lines and
    // codes) over the glyphs in the file's order; a font given a table since
    // (Ctrl+U) has one.
    if (known && (placed || details->slots.empty()) &&
        fontformats::decodeFontDetails(details->record, font) && store->table == tableUnicode)
        font.table = fontformats::Table::unicode;
    // A glyph drawn in a slot of a placed font takes the slot's character or code.
    for (size_t i = placed ? details->slots.size() : order.size(); i < order.size(); ++i) {
        fontformats::Glyph& glyph = font.glyphs[i];
        if (order[i] >= fontformats::glyphCount) continue;
        if (font.table != fontformats::Table::unicode)
            glyph.code = order[i];
        else if (glyph.characters.empty())
            glyph.characters.push_back(std::u32string(1, cp437Characters[order[i]]));
    }
    return font;
}

host::OutlineFontHooks& outlineHooks() {
    static host::OutlineFontHooks hooks;
    return hooks;
}

// Notes why reading `name`, or saving to it, failed.
void cannotRead(const char* name, std::string why) {
    host::noteFileProblem({std::string("cannot read ") + name, std::move(why), name});
}
void cannotSave(const char* name, std::string why) {
    host::noteFileProblem({std::string("cannot save to ") + name, std::move(why), name});
}

// An outline font's file read whole, the height asked for and the font made
// of it; what F4 and the loader get. False, with the problem noted, when it
// cannot be made.
bool makeFromOutline(const char* name, FILE* file, fontformats::ReadResult& read) {
    std::vector<uint8_t> bytes;
    const bool whole = fseek(file, 0, SEEK_SET) == 0 &&
                       !host::readWholeFile(file, fontformats::maxOutlineBytes, &bytes);
    fclose(file);
    if (!whole) {
        cannotRead(name, "larger than 32 MB, or it could not be read to its end");
        return false;
    }
    const host::OutlineFontHooks& hooks = outlineHooks();
    if (hooks.askHeight == nullptr) {
        cannotRead(
            name,
            "an outline font; make a text-mode font of it first: glymconv --height N FONT OUT.psf");
        return false;
    }
    // The file checked first: the height is asked only for one that can be made.
    read = fontformats::readFont(Format::outline, bytes, {});
    if (!read.shapeRefused) {
        cannotRead(name, read.error);
        return false;
    }
    fontformats::ReadOptions options;
    options.height = hooks.askHeight(name);
    if (options.height == 0) {
        cannotRead(name, "an outline font, and no character height (8 to 32) was given");
        return false;
    }
    read = fontformats::readFont(Format::outline, bytes, options);
    if (!read.error.empty()) {
        cannotRead(name, read.error);
        return false;
    }
    return true;
}

// What was made of an outline font, in one line.
std::string outlineFacts(const char* name, const fontformats::ReadResult& read) {
    std::string line = "made 8x" + std::to_string(read.font.height) + " of " + name;
    for (const std::string& fact : read.made) line += "; " + fact;
    return line;
}

}  // namespace

namespace host {

void setOutlineFontHooks(const OutlineFontHooks& hooks) {
    outlineHooks() = hooks;
}

}  // namespace host

ForeignFontRead readForeignFont(const char* name, GlyphStore* font, int16_t* height) {
    *height = 0;
    FILE* file = openFileForReading(name);
    if (file == nullptr) return foreignFontNone;
    uint8_t start[16];
    const size_t startBytes = fread(start, 1, sizeof start, file);
    std::optional<Format> format = fontformats::formatFromContent({start, startBytes});
    int nameHeight = 0;
    bool nameGzip = false;
    const bool namedRaw = fontformats::formatFromName(name, &nameHeight, &nameGzip) == Format::raw;
    // Raw rows named so are taken as such even where they start as an outline font does.
    if (format == Format::outline && namedRaw) format.reset();
    const bool rawByName = !format && namedRaw;
    if (!format && !rawByName) {
        fclose(file);
        return foreignFontNone;
    }
    if (format == Format::outline) {
        fontformats::ReadResult read;
        if (!makeFromOutline(name, file, read)) return foreignFontUnusable;
        Details details;
        details.format = Format::outline;
        details.record = fontformats::encodeFontDetails(read.font);
        if (!fontIntoStore(read.font, details, font)) {
            freeGlyphStore(font);
            cannotRead(name, "not enough memory for its glyphs");
            return foreignFontUnusable;
        }
        *height = static_cast<int16_t>(read.font.height);
        if (outlineHooks().tell) outlineHooks().tell(outlineFacts(name, read));
        return foreignFontRead;
    }
    std::vector<uint8_t> bytes;
    const bool whole = fseek(file, 0, SEEK_SET) == 0 &&
                       !host::readWholeFile(file, fontformats::maxInputBytes, &bytes);
    fclose(file);
    if (!whole) {
        cannotRead(name, "larger than 4 MB, or it could not be read to its end");
        return foreignFontUnusable;
    }
    if (rawByName) {
        // A font file given such a name is still a font file.
        if (startsAsFontFile(bytes)) return foreignFontNone;
        format = Format::raw;
    }
    Details details;
    bool gzipped = false;
    if (fontformats::isGzip(bytes)) {
        // Only a gzipped console font counts; any other gzip content is left
        // to the caller, as a file of its own format would be.
        std::vector<uint8_t> inner;
        if (!fontformats::gunzip(bytes, inner).empty()) return foreignFontNone;
        std::optional<Format> innerFormat = fontformats::formatFromContent(inner);
        if (innerFormat != Format::psf || fontformats::isGzip(inner)) return foreignFontNone;
        bytes.swap(inner);
        gzipped = true;
    }
    fontformats::ReadOptions options;
    options.height = nameHeight;
    fontformats::ReadResult read = fontformats::readFont(*format, bytes, options);
    if (read.info.height > 0 && read.info.height <= INT16_MAX)
        *height = static_cast<int16_t>(read.info.height);
    if (!read.error.empty() || read.font.height < 1 || read.font.height > mostGlyphRows ||
        read.font.glyphs.empty() || read.font.glyphs.size() > static_cast<size_t>(mostFontGlyphs)) {
        cannotRead(name, !read.error.empty() ? read.error
                                             : "glyphs of " + std::to_string(read.font.height) +
                                                   " rows; 1 to 32 can be used here");
        return foreignFontUnusable;
    }
    details.format = *format;
    read.font.source.gzip = gzipped;
    details.record = fontformats::encodeFontDetails(read.font);
    // A BDF of characters that all have a place in code page 437 goes into
    // that order; any other keeps the file's.
    if (*format == Format::bdf) details.slots = cp437Slots(read.font);
    if (!fontIntoStore(read.font, details, font)) {
        freeGlyphStore(font);
        cannotRead(name, "not enough memory for its glyphs");
        return foreignFontUnusable;
    }
    *height = static_cast<int16_t>(read.font.height);
    return foreignFontRead;
}

ForeignFontSave foreignFontBytes(const char* saveName, const GlyphStore* store, int16_t height,
                                 uint32_t* count) {
    int rawHeight = 0;
    bool gzip = false;
    const std::optional<Format> format = fontformats::formatFromName(saveName, &rawHeight, &gzip);
    if (!format || *format == Format::fontFile || *format == Format::cSource)
        return foreignSaveNone;
    Details details;
    const fontformats::Font font = fontOfStore(store, height, *format, &details);
    fontformats::WriteOptions options;
    options.gzip = gzip;
    // A PSF1 stays one when it goes back to a PSF.
    options.psf1 = details.format == Format::psf && font.psfVersion == 1 && *format == Format::psf;
    std::string base = saveName;
    base = base.substr(base.find_last_of('/') + 1);
    options.name = base.substr(0, base.find('.'));
    std::vector<std::string> warnings;
    const std::string error =
        fontformats::writeFont(*format, font, options, saveBytes(), &warnings);
    if (!error.empty()) {
        cannotSave(saveName, error);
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
    *count = static_cast<uint32_t>(saveBytes().size());
    return foreignSaveBytes;
}

void foreignFontPart(uint32_t from, uint8_t* to, uint32_t bytes) {
    memcpy(to, saveBytes().data() + from, bytes);
}

namespace host {

std::string savedFileFacts(const GlyphStore* store, int height, SavedForm form) {
    if (form == savedForeign) return savedFacts();
    std::string facts = std::string(form == savedCSource ? "C source" : "font file") +
                        ", 256 glyphs of " + std::to_string(height) + " rows";
    const int32_t past = store->glyphCount > fontformats::glyphCount
                             ? store->glyphCount - fontformats::glyphCount
                             : 0;
    size_t characters = 0;
    if (store->table == tableUnicode)
        for (uint32_t w = 0; w < store->characterWords; ++w)
            if (store->characters[w] & characterEntryMark) ++characters;
    std::string lost;
    if (past) lost = plural(static_cast<size_t>(past), "glyph", "glyphs") + " past 255";
    if (store->table == tableUnicode)
        lost += std::string(lost.empty() ? "" : " and ") + "the Unicode table (" +
                plural(characters, "character", "characters") + ")";
    if (lost.empty()) return facts;
    return facts + "; left out " + lost + " (save as .psf, .bdf or .png to keep them)";
}

std::string glyphCharactersText(const GlyphStore& font, int32_t glyph) {
    std::string text;
    uint32_t at = 0;
    const uint32_t* characters = nullptr;
    for (int count; (count = glyphCharacterEntry(&font, glyph, &at, &characters)) != 0;) {
        if (!text.empty()) text += ", ";
        // The characters themselves where they print (control characters
        // name themselves by their codes alone), then their codes.
        bool printable = true;
        for (int i = 0; i < count; ++i)
            if (characters[i] < 0x20 || (characters[i] >= 0x7F && characters[i] < 0xA0))
                printable = false;
        if (printable) {
            for (int i = 0; i < count; ++i) fontformats::appendUtf8(text, characters[i]);
            text += " ";
        }
        for (int i = 0; i < count; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, i ? "+%04X" : "U+%04X",
                          static_cast<unsigned>(characters[i]));
            text += code;
        }
    }
    return text;
}

namespace {

// The whole font the loader offered last, for the console.
WholeFont& offered() {
    static WholeFont font;
    return font;
}

}  // namespace

bool wholeFontFor(const uint8_t* table, int count, int height, WholeFont* whole) {
    const WholeFont& font = offered();
    if (font.count < count || font.height != height) return false;
    for (int g = 0; g < count; ++g)
        if (memcmp(font.rows.data() + static_cast<size_t>(g) * height, table + g * height,
                   static_cast<size_t>(height)) != 0)
            return false;
    *whole = font;
    return true;
}

}  // namespace host

void offerWholeFont(const GlyphStore* store, int16_t height) {
    host::WholeFont& whole = host::offered();
    // The console holds up to 512 glyphs: a larger font gives its first 512.
    constexpr int32_t consoleGlyphs = 512;
    const int32_t shown = std::min(store->glyphCount, consoleGlyphs);
    whole.count = shown;
    whole.height = height;
    whole.rows.clear();
    for (int32_t g = 0; g < shown; ++g)
        whole.rows.insert(whole.rows.end(), glyphRows(store, g), glyphRows(store, g) + height);
    // The font's own table; without one, code page 437's for the first 256.
    whole.map.clear();
    fontformats::Font cp437;
    cp437.glyphs.resize(fontformats::glyphCount);
    for (int32_t g = 0; g < shown; ++g) {
        if (store->table == tableUnicode) {
            uint32_t at = 0;
            const uint32_t* characters = nullptr;
            for (int n; (n = glyphCharacterEntry(store, g, &at, &characters)) != 0;)
                if (n == 1) whole.map.push_back({characters[0], static_cast<uint16_t>(g)});
        } else if (g < fontformats::glyphCount) {
            for (const std::u32string& c : fontformats::charactersOf(cp437, static_cast<size_t>(g)))
                if (c.size() == 1) whole.map.push_back({c[0], static_cast<uint16_t>(g)});
        }
    }
}
