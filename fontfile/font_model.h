// A whole font as the programs hold it in memory: any number of glyphs, 8
// pixels wide and 1 to 32 rows high, each with the Unicode characters and
// sequences it stands for, and the facts of the file it came from that a
// save back to that file's format needs. Plain memory from malloc, so that
// the DOS programs hold it too.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The most glyphs a font may have (the converter's limit too), and the rows
// a glyph may have.
constexpr int32_t mostFontGlyphs = 65536;
constexpr int16_t mostGlyphRows = 32;
// Text mode shows 256 glyphs at a time; the editor's panel shows one such
// bank of them.
constexpr int32_t bankGlyphs = 256;

// Where the glyphs' characters come from.
enum FontTable : uint8_t {
    tableByPlace = 0,  // the format has none (font file, ROM set, raw rows): glyph c shows code
                       // page 437's c, for the first 256
    tableNone = 1,     // the format could hold one and the file gave none (a PSF without one);
                       // the glyphs stand for what they do by place, as the console takes them
    tableUnicode = 2,  // the characters are the font's own
};

// The characters are kept as one run of 32-bit words: each entry (a
// character, or a sequence of a base character and combining marks) starts
// with a word of characterEntryMark plus the glyph's number and goes on with
// its characters. Entries stand in glyph order, each glyph's in its own order.
constexpr uint32_t characterEntryMark = 0x80000000u;
constexpr uint32_t lastUnicodeCharacter = 0x10FFFF;
// A sequence has at most this many characters (as many as a font file's
// table may give one).
constexpr int mostSequenceCharacters = 16;

// Memory beyond the program's own that a store may keep its rows in (the
// DOS programs' memory beyond their segment, platform/far_memory.h): a block
// of bytes that is reached only by copying to and from it.
struct GlyphPaging {
    uintptr_t (*allocate)(uint32_t bytes);  // 0 when it cannot be had
    void (*release)(uintptr_t block);
    void (*put)(uintptr_t block, uint32_t at, const void* from, uint32_t bytes);
    void (*get)(uintptr_t block, uint32_t at, void* to, uint32_t bytes);
};

// A glyph store: the font. Row r of glyph g is rows[(g - windowFirst) *
// rowStride + r], bit 7 the leftmost pixel; rows at and past the font's
// height keep what they had (a height change back shows them again), glyphs
// past glyphCount are blank. A paged store holds every glyph's rows in a
// block of `paging`'s memory and a window of windowGlyphs of them, from
// windowFirst on, in `rows`, a block of nearBytes of the program's own; a
// glyph outside the window brings its window in (glyphRows), so that a
// pointer to a glyph's rows holds only until a glyph of another window is
// reached. The window goes back to the paged memory first only when its rows
// were reached to be changed (glyphRows, not glyphRowsToRead).
struct GlyphStore {
    uint8_t* rows;
    int32_t rowStride;  // 16, or 32 once a taller font has been held
    int32_t glyphCount;
    int32_t glyphCapacity;
    uint8_t table;  // FontTable
    uint32_t* characters;
    uint32_t characterWords;
    uint32_t characterCapacity;
    // What the format of the file the font came from needs to write it back
    // as it came: the platform's own record, kept and given back whole.
    uint8_t* details;
    uint32_t detailBytes;
    // The rows are memory of the caller's that the store never grows into more.
    bool fixedRows;
    // Paging: none (null), or the window and the block behind it.
    const GlyphPaging* paging;
    int32_t windowFirst;
    int32_t windowGlyphs;
    uint32_t nearBytes;
    uintptr_t farRows;
    uint32_t farBytes;
    // A paged store's characters: `characters` is a window of them from
    // wordWindowFirst on, the rest in this block.
    uintptr_t farWords;
    uint32_t wordWindowFirst;
    bool wordsChanged;
    bool windowChanged;
};

// An empty store (no glyphs, no memory).
void initGlyphStore(GlyphStore* store);
// An empty paged store: a window of `nearBytes` of the program's memory over
// rows in `paging`'s memory, `farBytes` of it held from the start (the store
// takes more when it grows past them, where there is more). False when the
// memory cannot be had.
bool initPagedGlyphStore(GlyphStore* store, const GlyphPaging* paging, uint32_t nearBytes,
                         uint32_t farBytes);
void freeGlyphStore(GlyphStore* store);
// Room for `glyphs` glyphs of `rows` rows; what is held stays. False when
// the memory cannot be had (the store is then as it was).
bool reserveGlyphs(GlyphStore* store, int32_t glyphs, int16_t rows);
// Glyph g's first row in a paged store, its window brought in first and,
// when the rows are to be changed, marked changed.
uint8_t* pagedGlyphRows(const GlyphStore* store, int32_t glyph, bool changing);
// Glyph g's first row, to change.
inline uint8_t* glyphRows(const GlyphStore* store, int32_t glyph) {
    if (store->paging != nullptr) return pagedGlyphRows(store, glyph, true);
    return store->rows + glyph * store->rowStride;
}
// The same rows only to look at: what the screens and the files are drawn
// and written from, which leaves the window as unchanged as it was.
inline const uint8_t* glyphRowsToRead(const GlyphStore* store, int32_t glyph) {
    if (store->paging != nullptr) return pagedGlyphRows(store, glyph, false);
    return glyphRows(store, glyph);
}

// --- the characters -------------------------------------------------------
// A glyph's entries one after the other: `at` starts at 0; each call gives
// the next entry's characters and their number, or 0 at the end. In a paged
// store the characters hold until the store's table is next reached.
int glyphCharacterEntry(const GlyphStore* store, int32_t glyph, uint32_t* at,
                        const uint32_t** characters);
// The glyph whose entries name `character` alone, or -1; a font without a
// table of its own answers by code page 437 for its first 256 glyphs.
int32_t glyphForCharacter(const GlyphStore* store, uint32_t character);
// Replaces glyph g's entries with `count` words of entries (as stored, the
// glyph's number in the marks ignored). A character or sequence that another
// glyph stands for is taken from it: `takenFrom` gets the first such glyph,
// or -1. A font without a table gets one first: each of its first 256 glyphs
// then stands for its code page 437 character. False when memory runs out
// (nothing changes then).
bool setGlyphCharacters(GlyphStore* store, int32_t glyph, const uint32_t* words, uint32_t count,
                        int32_t* takenFrom);
// Appends an entry of `count` characters to the last glyph's (glyphs must be
// given in order, as a reader does); false when memory runs out.
bool appendCharacterEntry(GlyphStore* store, int32_t glyph, const uint32_t* characters, int count);
// Whether one of the entries from word `from` to the end (the last glyph's,
// as a reader appends them) has those `count` characters.
bool entryListed(const GlyphStore* store, uint32_t from, const uint32_t* characters, int count);

// Glyph g's entries as text: "U+00C4 U+0041+0308" (entries apart by blanks,
// the characters of a sequence joined by "+"), cut to `bytes`.
void formatGlyphCharacters(const GlyphStore* store, int32_t glyph, char* text, size_t bytes);
// Entries from such text into `words` (glyph numbers 0 in the marks); each
// part may be written U+XXXX or XXXX, in either case. False on anything
// else, on a character past U+10FFFF, or more than `maxWords` words.
bool parseCharacterList(const char* text, uint32_t* words, uint32_t maxWords, uint32_t* count);

// --- everything but the glyphs' rows, as one record -----------------------
// The glyph count, the table and the details, written to and read from one
// block: what the undo history keeps of a change to them.
uint32_t fontDetailsBytes(const GlyphStore* store);
void writeFontDetails(const GlyphStore* store, uint8_t* to);
// Bytes `offset` to offset + bytes - 1 of that record.
void writeFontDetailsPart(const GlyphStore* store, uint32_t offset, uint8_t* to, uint32_t bytes);
// False when the record does not fit in memory or the store's room.
bool readFontDetails(GlyphStore* store, const uint8_t* from, uint32_t bytes);
// The same from a record of `bytes` that `part` gives a piece at a time.
bool readFontDetailsFrom(GlyphStore* store, uint32_t bytes,
                         void (*part)(void* context, uint32_t offset, uint8_t* to, uint32_t bytes),
                         void* context);
bool setStoreDetails(GlyphStore* store, const uint8_t* details, uint32_t bytes);
