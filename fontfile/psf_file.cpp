// PSF1: the magic 36h 04h, a mode byte (bit 0: 512 glyphs, else 256; bits 1
// and 2: a table follows), the height; the glyphs, a byte a row; the table
// a 16-bit word a character, FFFEh before each sequence, FFFFh after each
// glyph's. PSF2: the magic 72h B5h 4Ah 86h, then 32-bit words: the version,
// the header's size, the flags (bit 0: a table), the glyphs, the bytes a
// glyph, the height, the width; the glyphs at the header's end; the table in
// UTF-8, FEh before each sequence, FFh after each glyph's.
#include "fontfile/psf_file.h"

#include <stdlib.h>
#include <string.h>

namespace {

constexpr uint8_t psf1Magic[2] = {0x36, 0x04};
constexpr uint8_t psf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t psf1Has512 = 0x01;
constexpr uint8_t psf1HasTable = 0x06;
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

// One glyph's entries: single characters, then sequences, each once.
struct GlyphEntries {
    uint32_t singles[glyphWordsRoom];
    uint32_t sequences[glyphWordsRoom];
    uint32_t singleWords = 0, sequenceWords = 0;
    int entries = 0;
    uint32_t sequence[longestSequence];
    int sequenceLength = 0;

    static bool listed(const uint32_t* words, uint32_t count, const uint32_t* entry, int length) {
        for (uint32_t at = 0; at < count;) {
            uint32_t end = at + 1;
            while (end < count && !(words[end] & characterEntryMark)) ++end;
            if (end - at - 1 == static_cast<uint32_t>(length) &&
                memcmp(words + at + 1, entry, static_cast<size_t>(length) * 4) == 0)
                return true;
            at = end;
        }
        return false;
    }
    // False past a bound.
    bool add(const uint32_t* entry, int length) {
        if (length == 0) return true;
        const bool single = length == 1;
        uint32_t* words = single ? singles : sequences;
        uint32_t& count = single ? singleWords : sequenceWords;
        if (listed(words, count, entry, length)) return true;
        if (++entries > mostGlyphEntries || count + 1 + length > glyphWordsRoom) return false;
        words[count++] = characterEntryMark;
        for (int i = 0; i < length; ++i) words[count++] = entry[i];
        return true;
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
    // Into the store, after the glyphs before it.
    bool store(GlyphStore* store, int32_t glyph) const {
        for (int part = 0; part < 2; ++part) {
            const uint32_t* words = part == 0 ? singles : sequences;
            const uint32_t count = part == 0 ? singleWords : sequenceWords;
            for (uint32_t at = 0; at < count;) {
                uint32_t end = at + 1;
                while (end < count && !(words[end] & characterEntryMark)) ++end;
                if (!appendCharacterEntry(store, glyph, words + at + 1,
                                          static_cast<int>(end - at - 1)))
                    return false;
                at = end;
            }
        }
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

PsfRead readTable(TableBytes& bytes, uint8_t version, uint32_t glyphs, GlyphEntries& held,
                  GlyphStore* store);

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
    // Held only while the table is read.
    GlyphEntries* held = static_cast<GlyphEntries*>(malloc(sizeof(GlyphEntries)));
    if (held == nullptr) return refuse(store, psfNoMemory);
    const PsfRead read = readTable(bytes, *version, glyphs, *held, store);
    free(held);
    return read == psfRead ? read : refuse(store, read);
}

namespace {

PsfRead readTable(TableBytes& bytes, uint8_t version, uint32_t glyphs, GlyphEntries& held,
                  GlyphStore* store) {
    for (uint32_t g = 0; g < glyphs; ++g) {
        held.singleWords = held.sequenceWords = 0;
        held.entries = 0;
        held.sequenceLength = 0;
        bool inSequence = false;
        for (;;) {
            long c;
            if (version == 1) {
                const int low = bytes.byte(), high = bytes.byte();
                if (low < 0 || high < 0) return psfRefused;
                const uint16_t word = static_cast<uint16_t>(low | high << 8);
                if (word == psf1GlyphEnd) break;
                if (word == psf1SequenceStart) {
                    if (!held.endSequence()) return psfRefused;
                    inSequence = true;
                    continue;
                }
                // Half of a UTF-16 pair is no character; it is passed over.
                if (word >= 0xD800 && word <= 0xDFFF) continue;
                c = word;
            } else {
                const int lead = bytes.byte();
                if (lead < 0) return psfRefused;
                if (lead == psf2GlyphEnd) break;
                if (lead == psf2SequenceStart) {
                    if (!held.endSequence()) return psfRefused;
                    inSequence = true;
                    continue;
                }
                c = utf8Character(lead, bytes);
                if (c < 0) continue;  // a malformed character is passed over a byte at a time
            }
            if (!held.addCharacter(static_cast<uint32_t>(c), inSequence)) return psfRefused;
        }
        if (!held.endSequence()) return psfRefused;
        if (!held.store(store, static_cast<int32_t>(g))) return psfNoMemory;
    }
    store->table = tableUnicode;
    return psfRead;
}

}  // namespace
