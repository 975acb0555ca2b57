// The Linux console's PSF fonts, version 1 and 2, with or without a Unicode
// table, gzipped or not. Glyphs are written 8 pixels wide, one byte a row.
#include <algorithm>

#include "fontfile/formats/font.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace fontformats {

namespace {

constexpr uint8_t psf1Magic[2] = {0x36, 0x04};
constexpr uint8_t psf1Mode512 = 0x01;
constexpr uint8_t psf1ModeHasTable = 0x02;
constexpr uint8_t psf1ModeHasSequences = 0x04;
// U+FFFF and U+FFFE are not characters in Unicode, so as 16-bit values they can mark the end of a
// glyph's entry and the start of a sequence without hiding a real character.
constexpr uint16_t psf1Separator = 0xFFFF;
constexpr uint16_t psf1SequenceStart = 0xFFFE;

constexpr uint8_t psf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
// The fixed part of the header. A file's own header size field may be larger, and its glyphs start
// where that field says, not at 32.
constexpr uint32_t psf2HeaderBytes = 32;
constexpr uint32_t psf2HasTable = 0x01;
// The bytes FF and FE never occur in UTF-8, so both markers can be looked for before decoding and
// cannot be part of a character.
constexpr uint8_t psf2Separator = 0xFF;
constexpr uint8_t psf2SequenceStart = 0xFE;

// Reads four bytes, lowest first: 20 00 00 00 gives 32. The top byte is widened to unsigned before
// the shift, because a byte promotes to int and 0x80 << 24 would reach the sign bit. The caller
// makes sure that at + 3 lies inside `b`.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putUtf8(std::vector<uint8_t>& out, char32_t c) {
    std::string text;
    appendUtf8(text, c);
    out.insert(out.end(), text.begin(), text.end());
}

// The file's glyph rows and, with a table, what each glyph stands for.
struct Glyphs {
    // A view into the input bytes, not a copy, so it may be used only while they live; takeGlyphs
    // copies the rows into the font.
    std::span<const uint8_t> rows;  // count x height bytes
    uint32_t count = 0;
    int height = 0;
    std::vector<std::vector<std::u32string>> characters;  // empty without a table
};

// The last step of both readers. It expects `rows` to hold exactly count x height bytes, which
// they check before cutting the span, and it moves the character lists out of `g`, which is spent
// afterwards. The CP437 view comes last since it looks at the filled font.
void takeGlyphs(Glyphs& g, ReadResult& result) {
    Font& font = result.font;
    font.height = g.height;
    font.table = g.characters.empty() ? Table::none : Table::unicode;
    font.glyphs.resize(g.count);
    for (uint32_t i = 0; i < g.count; ++i) {
        for (int r = 0; r < g.height; ++r)
            font.glyphs[i].rows[r] = g.rows[static_cast<size_t>(i) * g.height + r];
        if (!g.characters.empty()) font.glyphs[i].characters = std::move(g.characters[i]);
    }
    result.info.cp437Provided = cp437View(font, Cp437Way::asStored).provided();
}

// A sequence marker with nothing after it names nothing, and a sequence of
// one character is that character, listed with the others before the
// sequences (as the table is written).
void dropEmptySequences(std::vector<std::u32string>& list) {
    // Empties go first, then the singles move ahead with the order inside each group unchanged:
    // {"", "AB", "C"} becomes {"C", "AB"}. putEntry uses the same order, which lets keepSource
    // compare a file's entry with a written one byte for byte.
    std::erase_if(list, [](const std::u32string& c) { return c.empty(); });
    std::stable_partition(list.begin(), list.end(),
                          [](const std::u32string& c) { return c.size() == 1; });
}

// `shapeRefused` sets a file whose glyph shape cannot be used apart from one that is cut short. A
// PSF2 height too big for a 32-bit long arrives negative and fails the lower bound, so it is
// refused as well.
bool goodHeight(long height, ReadResult& result) {
    if (height >= 1 && height <= maxHeight) return true;
    result.error = "glyphs of " + std::to_string(height) + " rows; 1 to 32 can be used";
    result.shapeRefused = true;
    return false;
}

// Layout: two magic bytes, the mode, the height, the glyph rows from byte 4, then the table. With
// 256 glyphs of 16 rows the rows take 4096 bytes and the table starts at 4100. On failure
// `result.error` is set and takeGlyphs is not reached, so the font gets no glyphs.
void readPsf1(std::span<const uint8_t> b, ReadResult& result) {
    if (b.size() < 4) {
        result.error = "PSF header ends early";
        return;
    }
    const uint8_t mode = b[2];
    result.font.psfVersion = 1;
    Glyphs g;
    g.height = b[3];
    g.count = mode & psf1Mode512 ? 512 : 256;
    // Filled in before the height is judged, so that a refused file can still be described. Either
    // of the two table bits counts as having a table.
    result.info = {"PSF1",
                   glyphWidth,
                   g.height,
                   g.count,
                   (mode & (psf1ModeHasTable | psf1ModeHasSequences)) != 0,
                   0};
    if (!goodHeight(g.height, result)) return;
    const size_t glyphBytes = static_cast<size_t>(g.count) * g.height;
    if (b.size() - 4 < glyphBytes) {
        result.error = "PSF glyphs end early";
        return;
    }
    g.rows = b.subspan(4, glyphBytes);
    if (result.info.unicodeTable) {
        g.characters.resize(g.count);
        TableReader table;
        size_t at = 4 + glyphBytes;
        // Entries have no index: the n-th one belongs to glyph n, so each glyph needs its
        // separator, even with nothing before it. The values 0041 FFFE 0041 030A FFFF give "A" and
        // then the sequence A + U+030A.
        for (uint32_t glyph = 0; glyph < g.count; ++glyph) {
            std::vector<std::u32string>& list = g.characters[glyph];
            table.startGlyph(glyph, &list);
            bool inSequence = false;
            std::u32string sequence;
            for (;;) {
                if (at + 2 > b.size()) {
                    result.error = "PSF Unicode table ends early";
                    return;
                }
                const uint16_t v = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
                at += 2;
                if (v == psf1Separator) break;
                if (v == psf1SequenceStart) {
                    // A marker also ends the sequence before it, so that one is handed over first;
                    // ahead of the first marker it is empty. The clear is needed because a
                    // moved-from string has no specified content.
                    if (!table.add(std::move(sequence), &result.error)) return;
                    sequence.clear();
                    inSequence = true;
                } else if (v >= 0xD800 && v <= 0xDFFF) {
                    // Half of a UTF-16 pair is no character; it is passed over.
                } else if (inSequence) {
                    sequence += static_cast<char32_t>(v);
                    // Tested after each character, so an overlong sequence stops the read as soon
                    // as it no longer fits.
                    if (!TableReader::sequenceFits(sequence, &result.error)) return;
                } else if (!table.add(std::u32string(1, static_cast<char32_t>(v)), &result.error)) {
                    return;
                }
            }
            // The last sequence is ended by the separator, not by another marker, and is handed
            // over here. It is empty when the entry had no sequences, and dropEmptySequences
            // removes what is empty.
            if (!table.add(std::move(sequence), &result.error)) return;
            dropEmptySequences(list);
        }
    }
    takeGlyphs(g, result);
}

// The same steps as readPsf1, with 32-bit header fields and a UTF-8 table. The order of the checks
// matters: the later sizes and subtractions rely on the bounds tested before them.
void readPsf2(std::span<const uint8_t> b, ReadResult& result) {
    if (b.size() < psf2HeaderBytes) {
        result.error = "PSF header ends early";
        return;
    }
    const uint32_t headerBytes = le32(b, 8), flags = le32(b, 12), count = le32(b, 16),
                   glyphBytes = le32(b, 20), height = le32(b, 24), width = le32(b, 28);
    result.info = {"PSF2", width, height, count, (flags & psf2HasTable) != 0, 0};
    if (width != glyphWidth) {
        result.error = "glyphs are " + std::to_string(width) + " pixels wide; only 8 can be used";
        result.shapeRefused = true;
        return;
    }
    if (!goodHeight(height, result)) return;
    // A glyph 8 pixels wide takes one byte a row, so its size must equal its height. The limit on
    // `count` keeps the product below small, and headerBytes <= b.size() keeps the subtraction
    // after it from wrapping around.
    if (glyphBytes != height || count == 0 || count > mostGlyphs || headerBytes < psf2HeaderBytes ||
        headerBytes > b.size()) {
        result.error = "PSF header does not fit its glyphs (" + std::to_string(count) + " of " +
                       std::to_string(glyphBytes) + " bytes)";
        return;
    }
    const size_t allGlyphBytes = static_cast<size_t>(count) * glyphBytes;
    if (b.size() - headerBytes < allGlyphBytes) {
        result.error = "PSF glyphs end early";
        return;
    }
    result.font.psfVersion = 2;
    Glyphs g;
    g.height = static_cast<int>(height);
    g.count = count;
    g.rows = b.subspan(headerBytes, allGlyphBytes);
    if (result.info.unicodeTable) {
        g.characters.resize(count);
        TableReader table;
        // Counted from the header's own size, so a header longer than 32 bytes moves the glyphs
        // and the table along with it.
        size_t at = headerBytes + allGlyphBytes;
        for (uint32_t glyph = 0; glyph < count; ++glyph) {
            std::vector<std::u32string>& list = g.characters[glyph];
            table.startGlyph(glyph, &list);
            bool inSequence = false;
            std::u32string sequence;
            for (;;) {
                if (at >= b.size()) {
                    result.error = "PSF Unicode table ends early";
                    return;
                }
                // The markers are tested before decoding, since decodeUtf8 would see them as
                // malformed and they would be passed over.
                if (b[at] == psf2Separator) {
                    ++at;
                    break;
                }
                if (b[at] == psf2SequenceStart) {
                    if (!table.add(std::move(sequence), &result.error)) return;
                    sequence.clear();
                    inSequence = true;
                    ++at;
                    continue;
                }
                char32_t c;
                // A malformed character is passed over a byte at a time.
                if (!decodeUtf8(b.data(), b.size(), &at, &c)) {
                    ++at;
                    continue;
                }
                if (inSequence) {
                    sequence += c;
                    if (!TableReader::sequenceFits(sequence, &result.error)) return;
                } else if (!table.add(std::u32string(1, c), &result.error)) {
                    return;
                }
            }
            if (!table.add(std::move(sequence), &result.error)) return;
            dropEmptySequences(list);
        }
    }
    takeGlyphs(g, result);
}

// A glyph's table entry as the writer writes it: single characters first,
// then each sequence behind its marker. Characters past U+FFFF are counted in
// `beyondPsf1` and left out of a PSF1 entry.
void putEntry(std::vector<uint8_t>& out, std::vector<std::u32string> characters, bool psf1,
              size_t* beyondPsf1) {
    // `characters` is a copy, so sorting it leaves the caller's list alone. The separator is not
    // written here: writePsf adds it, and keepSource compares entries without it.
    std::stable_partition(characters.begin(), characters.end(),
                          [](const std::u32string& c) { return c.size() == 1; });
    for (const std::u32string& c : characters) {
        if (psf1) {
            // One such character drops the whole sequence it is in, since a shortened sequence
            // would name something else. The count goes up by one for each dropped list item,
            // however many characters it has.
            if (std::any_of(c.begin(), c.end(), [](char32_t u) { return u > 0xFFFF; })) {
                ++*beyondPsf1;
                continue;
            }
            if (c.size() > 1) {
                // U+FFFE with its low byte first, as the reader puts it together again.
                out.push_back(0xFE);
                out.push_back(0xFF);
            }
            for (char32_t u : c) {
                out.push_back(static_cast<uint8_t>(u));
                out.push_back(static_cast<uint8_t>(u >> 8));
            }
        } else {
            if (c.size() > 1) out.push_back(psf2SequenceStart);
            for (char32_t u : c) putUtf8(out, u);
        }
    }
}

// The characters a table entry (without its separator) names, as the reader takes them.
std::vector<std::u32string> entryCharacters(std::span<const uint8_t> entry, bool psf1) {
    // Follows the readers' rules on a stored entry, but without errors: an odd last byte in a PSF1
    // entry just ends it. Each marker opens a new empty string at the back of the list, and the
    // characters after it extend that string.
    std::vector<std::u32string> list;
    bool inSequence = false;
    for (size_t at = 0; at < entry.size();) {
        char32_t c;
        if (psf1) {
            if (at + 2 > entry.size()) break;
            c = static_cast<char32_t>(entry[at] | entry[at + 1] << 8);
            at += 2;
            if (c == psf1SequenceStart) {
                inSequence = true;
                list.emplace_back();
                continue;
            }
            if (c >= 0xD800 && c <= 0xDFFF) continue;
        } else {
            if (entry[at] == psf2SequenceStart) {
                inSequence = true;
                list.emplace_back();
                ++at;
                continue;
            }
            if (!decodeUtf8(entry.data(), entry.size(), &at, &c)) {
                ++at;
                continue;
            }
        }
        if (inSequence)
            list.back() += c;
        else
            list.emplace_back(1, c);
    }
    dropEmptySequences(list);
    // A character listed twice is read once: the entry still names what the
    // glyph holds.
    std::vector<std::u32string> once;
    // The first of two equal items stays, so the order is still that of the readers. writePsf
    // compares this list with the glyph's own, where order counts.
    for (std::u32string& character : list)
        if (std::find(once.begin(), once.end(), character) == once.end())
            once.push_back(std::move(character));
    return once;
}

// The facts of a PSF that was read that its font does not hold: the header
// fields, the table entries that the writer would write otherwise, and the
// bytes after the table.
void keepSource(std::span<const uint8_t> b, bool gzip, Font& font) {
    // Runs only after a read without error, on the unpacked bytes. It relies on what the reader
    // proved: the header and glyphs fit, and every glyph's entry has a separator. That is why the
    // offsets and the scan below have no bounds checks of their own.
    FontSource& source = font.source;
    source = FontSource{};
    source.format = Format::psf;
    source.gzip = gzip;
    source.psfVersion = font.psfVersion;
    const bool psf1 = font.psfVersion == 1;
    size_t at;
    if (psf1) {
        source.psf1Mode = b[2];
        at = 4;
    } else {
        source.psf2Version = le32(b, 4);
        source.psf2Flags = le32(b, 12);
        at = le32(b, 8);
        // The header bytes past the first 32, up to where the glyphs start; empty for a plain
        // 32-byte header.
        source.psf2HeaderExtra.assign(b.begin() + psf2HeaderBytes, b.begin() + at);
    }
    at += font.glyphs.size() * static_cast<size_t>(font.height);
    if (font.table == Table::unicode) {
        source.psfEntries.resize(font.glyphs.size());
        // PSF1 entries are walked in whole 16-bit values. U+FF00 followed by U+00FF is stored as
        // 00 FF FF 00, and a scan by single bytes would take the middle for a separator.
        const size_t step = psf1 ? 2 : 1;
        for (size_t g = 0; g < font.glyphs.size(); ++g) {
            size_t end = at;
            while (!(b[end] == 0xFF && (!psf1 || b[end + 1] == 0xFF))) end += step;
            const std::span<const uint8_t> entry = b.subspan(at, end - at);
            std::vector<uint8_t> written;
            size_t beyond = 0;
            putEntry(written, font.glyphs[g].characters, psf1, &beyond);
            // Only entries that putEntry would write differently are kept; an empty one means it
            // can be rebuilt. In PSF2, FE 41 is read as plain "A" and would be written as 41, so
            // FE 41 is kept.
            if (!std::equal(entry.begin(), entry.end(), written.begin(), written.end()))
                source.psfEntries[g].assign(entry.begin(), entry.end());
            at = end + step;
        }
    }
    // Without a table, `at` still stands at the end of the glyph rows, so whatever follows them is
    // kept.
    source.psfTrailing.assign(b.begin() + at, b.end());
}

}  // namespace

ReadResult readPsf(std::span<const uint8_t> bytes) {
    ReadResult result;
    std::vector<uint8_t> unpacked;
    // `bytes` is pointed at the local `unpacked`, which lives until the return. Views into it are
    // used only during this call, and what goes into the result is copied.
    if (isGzip(bytes)) {
        result.error = gunzip(bytes, unpacked);
        if (!result.error.empty()) return result;
        bytes = unpacked;
    }
    if (bytes.size() >= 2 && bytes[0] == psf1Magic[0] && bytes[1] == psf1Magic[1])
        readPsf1(bytes, result);
    else if (bytes.size() >= 4 && std::equal(psf2Magic, psf2Magic + 4, bytes.begin()))
        readPsf2(bytes, result);
    else
        result.error = "not a PSF font";
    // `unpacked` holds bytes only if the input was gzipped, so it doubles as the gzip flag. Empty
    // unpacked data never gets here, as it matches neither magic.
    if (result.error.empty()) keepSource(bytes, !unpacked.empty(), result.font);
    return result;
}

// Returns an empty string on success, or the reason for refusing, with `out` left empty.
// `warnings` may be null. The bytes are written unpacked, even when the source was gzipped.
std::string writePsf(const Font& font, bool psf1, std::vector<uint8_t>& out,
                     std::vector<std::string>* warnings) {
    out.clear();
    const size_t count = font.glyphs.size();
    if (count == 0) return "a PSF font needs at least one glyph";
    if (psf1 && count != 256 && count != 512)
        return "PSF version 1 holds 256 or 512 glyphs, not " + std::to_string(count) +
               "; write version 2";
    const bool table = font.table != Table::none;
    bool sequences = false;
    // Every glyph is looked at before the header is written, because the PSF1 mode byte says
    // whether the table has sequences.
    for (size_t i = 0; i < count && table; ++i)
        for (const std::u32string& c : charactersOf(font, i)) sequences = sequences || c.size() > 1;
    // A font read from a PSF of the version written keeps that file's header
    // fields, table entries and trailing bytes.
    const FontSource& source = font.source;
    // Facts kept from one version mean nothing in the other, so a PSF1 font written as PSF2 gets
    // fresh header fields and entries.
    const bool kept = source.format == Format::psf && source.psfVersion == (psf1 ? 1 : 2);
    if (psf1) {
        // The table bits as the file had them, while the font still has a table.
        const uint8_t tableBits =
            kept && (source.psf1Mode & (psf1ModeHasTable | psf1ModeHasSequences))
                ? source.psf1Mode & (psf1ModeHasTable | psf1ModeHasSequences)
                : psf1ModeHasTable;
        // The 512 bit is left out here and set from the present glyph count, which may differ from
        // the file's. For a new font of 512 glyphs with sequences the mode is 01 | 02 | 04 = 07.
        const uint8_t otherBits =
            kept ? source.psf1Mode & ~(psf1Mode512 | psf1ModeHasTable | psf1ModeHasSequences) : 0;
        out.insert(out.end(), psf1Magic, psf1Magic + 2);
        out.push_back(static_cast<uint8_t>(otherBits | (count == 512 ? psf1Mode512 : 0) |
                                           (table ? tableBits : 0) |
                                           (sequences ? psf1ModeHasSequences : 0)));
        out.push_back(static_cast<uint8_t>(font.height));
    } else {
        const uint32_t headerBytes =
            psf2HeaderBytes + static_cast<uint32_t>(kept ? source.psf2HeaderExtra.size() : 0);
        const uint32_t flags =
            (kept ? source.psf2Flags & ~psf2HasTable : 0) | (table ? psf2HasTable : 0u);
        out.insert(out.end(), psf2Magic, psf2Magic + 4);
        // In header order: version, header size, flags, glyph count, bytes a glyph, height, width.
        // The height appears twice because a glyph 8 pixels wide has as many bytes as rows.
        for (uint32_t v : {kept ? source.psf2Version : 0u, headerBytes, flags,
                           static_cast<uint32_t>(count), static_cast<uint32_t>(font.height),
                           static_cast<uint32_t>(font.height), static_cast<uint32_t>(glyphWidth)})
            put32(out, v);
        if (kept)
            out.insert(out.end(), source.psf2HeaderExtra.begin(), source.psf2HeaderExtra.end());
    }
    for (const Glyph& glyph : font.glyphs)
        out.insert(out.end(), glyph.rows.begin(), glyph.rows.begin() + font.height);
    if (font.table == Table::none && !font.registry.empty() && warnings)
        warnings->push_back("PSF keeps no " + font.registry +
                            " codes: the glyphs are written in the file's order, without a table");
    size_t beyondPsf1 = 0;
    for (size_t i = 0; i < count && table; ++i) {
        std::vector<std::u32string> characters = charactersOf(font, i);
        // An entry as it came while it still names the glyph's characters.
        const std::vector<uint8_t>* entry =
            kept && i < source.psfEntries.size() && !source.psfEntries[i].empty()
                ? &source.psfEntries[i]
                : nullptr;
        // Lists are compared, not bytes, so an unusual but still true entry goes back unchanged,
        // while a glyph whose characters were edited gets a new entry.
        if (entry && entryCharacters(*entry, psf1) == characters)
            out.insert(out.end(), entry->begin(), entry->end());
        else
            putEntry(out, std::move(characters), psf1, &beyondPsf1);
        // Written for every glyph, also one without characters, because the readers match entries
        // to glyphs by counting separators.
        if (psf1) {
            out.push_back(0xFF);
            out.push_back(0xFF);
        } else {
            out.push_back(psf2Separator);
        }
    }
    if (kept) out.insert(out.end(), source.psfTrailing.begin(), source.psfTrailing.end());
    if (beyondPsf1 && warnings)
        warnings->push_back(std::to_string(beyondPsf1) +
                            " characters past U+FFFF are left out: PSF version 1 cannot name them");
    return "";
}

}  // namespace fontformats
