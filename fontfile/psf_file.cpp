// PSF1: the magic 36h 04h, a mode byte (bit 0: 512 glyphs, else 256; bits 1
// and 2: a table follows), the height; the glyphs, a byte a row; the table
// a 16-bit word a character, FFFEh before each sequence, FFFFh after each
// glyph's. PSF2: the magic 72h B5h 4Ah 86h, then 32-bit words: the version,
// the header's size, the flags (bit 0: a table), the glyphs, the bytes a
// glyph, the height, the width; the glyphs at the header's end; the table in
// UTF-8, FEh before each sequence, FFh after each glyph's.
#include "fontfile/psf_file.h"

#include <string.h>

#include "text/cp437.h"
#include "text/utf8.h"

namespace {

constexpr uint8_t psf1Magic[2] = {0x36, 0x04};
constexpr uint8_t psf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t psf1Has512 = 0x01;
constexpr uint8_t psf1HasTable = 0x06;
constexpr uint8_t psf1TableBit = 0x02, psf1SequencesBit = 0x04;  // as a writer sets them
constexpr uint16_t psf1SequenceStart = 0xFFFE;
constexpr uint16_t psf1GlyphEnd = 0xFFFF;
constexpr uint32_t psf2HeaderBytes = 32;
constexpr uint32_t psf2HasTable = 0x01;
constexpr uint8_t psf2SequenceStart = 0xFE;
constexpr uint8_t psf2GlyphEnd = 0xFF;
// As the converter's reader: a sequence of more characters than this, or a
// glyph of more characters and sequences, is refused.
constexpr int longestSequence = mostSequenceCharacters;
constexpr int mostGlyphEntries = 256;
// A glyph's entries while they are read, in the store's words.
constexpr uint32_t glyphWordsRoom = 512;

uint32_t le32(const uint8_t* b) {
    return b[0] | b[1] << 8 | static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// The table's bytes one at a time, -1 at the end of the file.
struct TableBytes {
    FILE* file;
    uint8_t part[128];
    size_t held = 0, next = 0;
    // At least `count` bytes from `next` on where the file has them.
    void ensure(size_t count) {
        if (held - next >= count) return;
        const size_t left = held - next;
        memmove(part, part + next, left);
        held = left + fread(part + left, 1, sizeof part - left, file);
        next = 0;
    }
    int byte() {
        ensure(1);
        return next < held ? part[next++] : -1;
    }
};

// One glyph's entries as they are read: each entry is put into the store
// at once, single characters in a first pass over the glyph's part of the
// table and sequences in a second, each once.
struct GlyphEntries {
    GlyphStore* store;
    int32_t glyph;
    bool sequences;      // the pass: false for single characters
    uint32_t firstWord;  // where the glyph's entries start in the store
    uint32_t singleWords = 0, sequenceWords = 0;
    int entries = 0;
    uint32_t sequence[longestSequence] = {};
    int sequenceLength = 0;
    bool noMemory = false;

    // False past a bound or without memory (noMemory then says which).
    bool add(const uint32_t* entry, int length) {
        if (length == 0) return true;
        const bool single = length == 1;
        if (single == sequences) return true;  // the other pass's
        if (entryListed(store, firstWord, entry, length)) return true;
        uint32_t& count = single ? singleWords : sequenceWords;
        count += 1 + static_cast<uint32_t>(length);
        if (++entries > mostGlyphEntries || count > glyphWordsRoom) return false;
        noMemory = !appendCharacterEntry(store, glyph, entry, length);
        return !noMemory;
    }
    bool endSequence() {
        const bool fits = add(sequence, sequenceLength);
        sequenceLength = 0;
        return fits;
    }
    bool addCharacter(uint32_t c, bool inSequence) {
        if (!inSequence) return add(&c, 1);
        if (sequenceLength == longestSequence) return false;
        sequence[sequenceLength++] = c;
        return true;
    }
};

// A UTF-8 character whose first byte is `lead`, the rest from `bytes`; a
// malformed one (a bad lead or follow byte, a cut or overlong form, a
// surrogate, past U+10FFFF) is -1, and only its first byte is taken.
long utf8Character(int lead, TableBytes& bytes) {
    int follows;
    uint32_t c;
    if (lead < 0x80) return lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follows = 1;
        c = static_cast<uint32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follows = 2;
        c = static_cast<uint32_t>(lead & 0x0F);
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follows = 3;
        c = static_cast<uint32_t>(lead & 0x07);
    } else {
        return -1;
    }
    bytes.ensure(static_cast<size_t>(follows));
    if (bytes.held - bytes.next < static_cast<size_t>(follows)) return -1;
    for (int i = 0; i < follows; ++i) {
        const uint8_t b = bytes.part[bytes.next + static_cast<size_t>(i)];
        if ((b & 0xC0) != 0x80) return -1;
        c = c << 6 | (b & 0x3F);
    }
    const uint32_t smallest = follows == 1 ? 0x80 : follows == 2 ? 0x800 : 0x10000;
    if (c < smallest || c > lastUnicodeCharacter || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    bytes.next += static_cast<size_t>(follows);
    return static_cast<long>(c);
}

PsfRead readTable(TableBytes& bytes, uint8_t version, uint32_t glyphs, GlyphStore* store);

PsfRead refuse(GlyphStore* store, PsfRead why) {
    freeGlyphStore(store);
    return why;
}

}  // namespace

bool startsAsPsf(const uint8_t* bytes, size_t count) {
    return (count >= 2 && memcmp(bytes, psf1Magic, 2) == 0) ||
           (count >= 4 && memcmp(bytes, psf2Magic, 4) == 0);
}

PsfRead readPsfFile(FILE* file, GlyphStore* store, int16_t* height, uint8_t* version) {
    *height = 0;
    *version = 0;
    uint8_t header[psf2HeaderBytes];
    if (fseek(file, 0, SEEK_SET) != 0) return psfNone;
    const size_t got = fread(header, 1, sizeof header, file);
    if (!startsAsPsf(header, got)) return psfNone;
    uint32_t glyphs, rows, headerBytes;
    bool table;
    if (header[0] == psf1Magic[0]) {
        if (got < 4) return psfRefused;
        *version = 1;
        glyphs = header[2] & psf1Has512 ? 512 : 256;
        rows = header[3];
        headerBytes = 4;
        table = (header[2] & psf1HasTable) != 0;
    } else {
        if (got < psf2HeaderBytes) return psfRefused;
        *version = 2;
        headerBytes = le32(header + 8);
        table = (le32(header + 12) & psf2HasTable) != 0;
        glyphs = le32(header + 16);
        rows = le32(header + 24);
        if (le32(header + 28) != 8) return psfRefused;
        if (le32(header + 20) != rows || glyphs == 0 ||
            glyphs > static_cast<uint32_t>(mostFontGlyphs) || headerBytes < psf2HeaderBytes)
            return psfRefused;
    }
    if (rows <= static_cast<uint32_t>(INT16_MAX)) *height = static_cast<int16_t>(rows);
    if (rows < 1 || rows > static_cast<uint32_t>(mostGlyphRows)) return psfRefused;
    if (!reserveGlyphs(store, static_cast<int32_t>(glyphs), static_cast<int16_t>(rows)))
        return refuse(store, psfNoMemory);
    store->glyphCount = static_cast<int32_t>(glyphs);
    if (fseek(file, static_cast<long>(headerBytes), SEEK_SET) != 0)
        return refuse(store, psfRefused);
    for (uint32_t g = 0; g < glyphs; ++g)
        if (fread(glyphRows(store, static_cast<int32_t>(g)), 1, rows, file) != rows)
            return refuse(store, psfRefused);
    store->table = table ? tableUnicode : tableNone;
    if (!table) return psfRead;
    TableBytes bytes = {file, {}, 0, 0};
    const PsfRead read = readTable(bytes, *version, glyphs, store);
    return read == psfRead ? read : refuse(store, read);
}

namespace {

// One pass over a glyph's part of the table, from where `bytes` stands to
// the glyph's end.
PsfRead readGlyphEntries(TableBytes& bytes, uint8_t version, GlyphEntries& held) {
    held.sequenceLength = 0;
    bool inSequence = false;
    for (;;) {
        long c;
        bool sequenceStart;
        if (version == 1) {
            const int low = bytes.byte(), high = bytes.byte();
            if (low < 0 || high < 0) return psfRefused;
            const uint16_t word = static_cast<uint16_t>(low | high << 8);
            if (word == psf1GlyphEnd) break;
            sequenceStart = word == psf1SequenceStart;
            // Half of a UTF-16 pair is no character; it is passed over.
            if (!sequenceStart && word >= 0xD800 && word <= 0xDFFF) continue;
            c = word;
        } else {
            const int lead = bytes.byte();
            if (lead < 0) return psfRefused;
            if (lead == psf2GlyphEnd) break;
            sequenceStart = lead == psf2SequenceStart;
            c = sequenceStart ? 0 : utf8Character(lead, bytes);
            if (c < 0) continue;  // a malformed character is passed over a byte at a time
        }
        const bool taken = sequenceStart ? held.endSequence()
                                         : held.addCharacter(static_cast<uint32_t>(c), inSequence);
        if (!taken) return held.noMemory ? psfNoMemory : psfRefused;
        inSequence = inSequence || sequenceStart;
    }
    if (!held.endSequence()) return held.noMemory ? psfNoMemory : psfRefused;
    return psfRead;
}

PsfRead readTable(TableBytes& bytes, uint8_t version, uint32_t glyphs, GlyphStore* store) {
    for (uint32_t g = 0; g < glyphs; ++g) {
        GlyphEntries held = {store, static_cast<int32_t>(g), false, store->characterWords};
        // The glyph's part of the table twice: single characters, then the
        // sequences, from the same place in the file.
        const long at = ftell(bytes.file) - static_cast<long>(bytes.held - bytes.next);
        PsfRead read = readGlyphEntries(bytes, version, held);
        if (read != psfRead) return read;
        const long end = ftell(bytes.file) - static_cast<long>(bytes.held - bytes.next);
        if (fseek(bytes.file, at, SEEK_SET) != 0) return psfRefused;
        bytes.held = bytes.next = 0;
        held.sequences = true;
        read = readGlyphEntries(bytes, version, held);
        if (read != psfRead) return read;
        if (ftell(bytes.file) - static_cast<long>(bytes.held - bytes.next) != end)
            return psfRefused;
    }
    store->table = tableUnicode;
    return psfRead;
}

}  // namespace

namespace {

// The bytes of the file being written, gathered so that the sink is called
// for runs of them rather than a byte at a time.
struct PsfOut {
    PsfSink sink;
    void* context;
    uint8_t held[128];
    uint32_t count = 0;
    void flush() {
        if (count) sink(context, held, count);
        count = 0;
    }
    void byte(uint32_t b) {
        if (count == sizeof held) flush();
        held[count++] = static_cast<uint8_t>(b);
    }
    void word16(uint32_t w) {
        byte(w);
        byte(w >> 8);
    }
    void word32(uint32_t w) {
        word16(w);
        word16(w >> 16);
    }
};

// One entry of a glyph's table part: a sequence behind its marker.
void putEntry(PsfOut& out, const uint32_t* characters, int count, bool psf1, uint32_t* beyond) {
    if (psf1) {
        for (int i = 0; i < count; ++i)
            if (characters[i] > 0xFFFF) {
                ++*beyond;
                return;
            }
        if (count > 1) out.word16(psf1SequenceStart);
        for (int i = 0; i < count; ++i) out.word16(characters[i]);
        return;
    }
    if (count > 1) out.byte(psf2SequenceStart);
    for (int i = 0; i < count; ++i) {
        char bytes[utf8MostBytes];
        const size_t length = encodeUtf8(characters[i], bytes);
        for (size_t k = 0; k < length; ++k) out.byte(static_cast<uint8_t>(bytes[k]));
    }
}

// Glyph g's part of the table: its single characters, then its sequences.
void putGlyphEntries(PsfOut& out, const GlyphStore* store, int32_t g, bool psf1, uint32_t* beyond) {
    if (store->table == tableUnicode) {
        for (int pass = 0; pass < 2; ++pass) {
            uint32_t at = 0;
            const uint32_t* characters = nullptr;
            for (int count; (count = glyphCharacterEntry(store, g, &at, &characters)) != 0;)
                if ((count > 1) == (pass == 1)) putEntry(out, characters, count, psf1, beyond);
        }
    } else if (g < bankGlyphs) {
        // By place: the glyph's code page 437 character and its equivalents.
        uint32_t c = cp437Characters[g];
        putEntry(out, &c, 1, psf1, beyond);
        for (size_t i = 0; i < cp437EquivalentCount; ++i)
            if (cp437Equivalents[i].code == g) {
                c = cp437Equivalents[i].character;
                putEntry(out, &c, 1, psf1, beyond);
            }
    }
    if (psf1)
        out.word16(psf1GlyphEnd);
    else
        out.byte(psf2GlyphEnd);
}

}  // namespace

bool writePsfFile(const GlyphStore* store, int16_t height, bool psf1, PsfSink sink, void* context,
                  uint32_t* beyondPsf1) {
    const int32_t glyphs = store->glyphCount;
    if (glyphs <= 0 || (psf1 && glyphs != 256 && glyphs != 512)) return false;
    const bool table = store->table != tableNone;
    PsfOut out = {sink, context, {}, 0};
    if (psf1) {
        // Whether any glyph has a sequence: the mode says so.
        bool sequences = false;
        for (int32_t g = 0; table && store->table == tableUnicode && g < glyphs && !sequences;
             ++g) {
            uint32_t at = 0;
            const uint32_t* characters = nullptr;
            for (int count; (count = glyphCharacterEntry(store, g, &at, &characters)) != 0;)
                sequences = sequences || count > 1;
        }
        out.word16(psf1Magic[0] | psf1Magic[1] << 8);
        out.byte((glyphs == 512 ? psf1Has512 : 0) | (table ? psf1TableBit : 0) |
                 (sequences ? psf1SequencesBit : 0));
        out.byte(static_cast<uint32_t>(height));
    } else {
        for (uint8_t b : psf2Magic) out.byte(b);
        const uint32_t fields[] = {0,
                                   psf2HeaderBytes,
                                   table ? psf2HasTable : 0,
                                   static_cast<uint32_t>(glyphs),
                                   static_cast<uint32_t>(height),
                                   static_cast<uint32_t>(height),
                                   8};
        for (uint32_t v : fields) out.word32(v);
    }
    for (int32_t g = 0; g < glyphs; ++g) {
        const uint8_t* rows = glyphRowsToRead(store, g);
        for (int16_t r = 0; r < height; ++r) out.byte(rows[r]);
    }
    for (int32_t g = 0; table && g < glyphs; ++g) putGlyphEntries(out, store, g, psf1, beyondPsf1);
    out.flush();
    return true;
}
