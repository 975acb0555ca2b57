// The whole font in memory: its rows, its characters and its file's details.
#include "fontfile/font_model.h"

#include <stdlib.h>
#include <string.h>

#include "text/cp437.h"

namespace {

// Rows lie 16 bytes apart until a glyph needs a 17th; reserveGlyphs then goes straight to
// mostGlyphRows, so there is no stride between the two.
constexpr int32_t narrowStride = 16;

// The characters are one flat list of words: a mark carrying the glyph number, the characters of
// one entry, then the next mark. Glyph 65 with U+0041 takes two words, characterEntryMark | 65 and
// 0x41.
bool isMark(uint32_t word) {
    return (word & characterEntryMark) != 0;
}
int32_t glyphOfMark(uint32_t word) {
    return static_cast<int32_t>(word & ~characterEntryMark);
}

// A paged store's characters lie in the paged memory too, a window of this
// many words of them in `characters`: room for an entry's whole sequence.
constexpr uint32_t pagedWords = 64;
// glyphCharacterEntry gives out a pointer to an entry's characters, so the longest sequence has to
// lie in the window in one piece.
static_assert(pagedWords > mostSequenceCharacters, "an entry's characters fit the window");

// The window may reach past the end of the room: with room for 128 words and a window from word
// 100, 28 words go back.
void putWordsBack(GlyphStore* store) {
    const uint32_t first = store->wordWindowFirst, capacity = store->characterCapacity;
    if (!store->wordsChanged || first >= capacity) return;
    const uint32_t words = capacity - first < pagedWords ? capacity - first : pagedWords;
    store->paging->put(store->farWords, first * 4, store->characters, words * 4);
    store->wordsChanged = false;
}

// Words `at` to at + count - 1 of the characters (count at most pagedWords)
// in the program's own memory, until other words are reached.
uint32_t* wordsAt(const GlyphStore* store, uint32_t at, uint32_t count) {
    if (store->paging == nullptr) return store->characters + at;
    // The whole range must lie inside the window, not just its first word; otherwise the window is
    // moved to start at `at`, which favours reading forwards.
    if (at < store->wordWindowFirst || at + count > store->wordWindowFirst + pagedWords) {
        GlyphStore* paged = const_cast<GlyphStore*>(store);
        putWordsBack(paged);
        paged->wordWindowFirst = at;
        const uint32_t capacity = store->characterCapacity;
        const uint32_t words = at >= capacity               ? 0
                               : capacity - at < pagedWords ? capacity - at
                                                            : pagedWords;
        if (words) store->paging->get(store->farWords, at * 4, store->characters, words * 4);
    }
    return store->characters + (at - store->wordWindowFirst);
}
uint32_t wordAt(const GlyphStore* store, uint32_t at) {
    return *wordsAt(store, at, 1);
}
// The flag is raised after the word is reached, since reaching it may put the previous window back
// and clear the flag.
void setWordAt(GlyphStore* store, uint32_t at, uint32_t word) {
    *wordsAt(store, at, 1) = word;
    store->wordsChanged = true;
}

// The words of the entry that starts at `at`.
uint32_t entryWords(const GlyphStore* store, uint32_t at) {
    // `at` must be the place of a mark. The count includes that mark, so an entry of one character
    // gives 2; the last entry ends with the list.
    uint32_t end = at + 1;
    while (end < store->characterWords && !isMark(wordAt(store, end))) ++end;
    return end - at;
}

// A block of `bytes` holding the first `kept` bytes of `old`, the rest zero;
// `old` is given back. Null (and `old` kept) without the memory.
void* grownBlock(void* old, size_t kept, size_t bytes) {
    // The new block is filled before the old one is freed, so a failure leaves the caller's data
    // usable. `old` may be null when nothing is kept.
    uint8_t* block = static_cast<uint8_t*>(malloc(bytes));
    if (block == nullptr) return nullptr;
    if (kept) memcpy(block, old, kept);
    memset(block + kept, 0, bytes - kept);
    free(old);
    return block;
}

bool reserveWords(GlyphStore* store, uint32_t words) {
    if (words <= store->characterCapacity) return true;
    // Room starts at 64 words and doubles, which keeps copying rare as entries are appended: a
    // need of 300 words gives 512.
    uint32_t capacity = store->characterCapacity ? store->characterCapacity : 64;
    while (capacity < words) capacity *= 2;
    if (store->paging != nullptr) {
        const GlyphPaging* paging = store->paging;
        const uintptr_t grown = paging->allocate(capacity * 4u);
        if (grown == 0) return false;
        // The changed window must reach the old paged block first, because the copy below reads
        // from there and not from the window.
        putWordsBack(store);
        // The words pass through a small buffer, as paged memory is reached by copying to and from
        // near memory; 40 words go as 16, 16 and 8.
        uint32_t part[16];
        for (uint32_t at = 0; at < store->characterWords; at += 16) {
            const uint32_t n = store->characterWords - at < 16 ? store->characterWords - at : 16;
            paging->get(store->farWords, at * 4, part, n * 4);
            paging->put(grown, at * 4, part, n * 4);
        }
        if (store->farWords) paging->release(store->farWords);
        store->farWords = grown;
        store->characterCapacity = capacity;
        // The window again from the first word.
        store->wordWindowFirst = pagedWords;
        // With the window's start set past word 0, this call finds the word outside it and loads
        // the window from the new block.
        wordsAt(store, 0, 1);
        return true;
    }
    uint32_t* grown = static_cast<uint32_t*>(
        grownBlock(store->characters, store->characterWords * 4u, capacity * 4u));
    if (grown == nullptr) return false;
    store->characters = grown;
    store->characterCapacity = capacity;
    return true;
}

// Where glyph g's entries start: after those of every glyph before it.
uint32_t firstEntryAt(const GlyphStore* store, int32_t glyph) {
    // Relies on the entries standing in glyph order. When the glyph has none, the result is the
    // place where its entries would go, at the latest the end of the list.
    uint32_t at = 0;
    while (at < store->characterWords && glyphOfMark(wordAt(store, at)) < glyph)
        at += entryWords(store, at);
    return at;
}

// Whether the store's entry of `words` at `at` has the characters of the
// entry of `bWords` at `b`.
bool sameEntry(const GlyphStore* store, uint32_t at, uint32_t words, const uint32_t* b,
               uint32_t bWords) {
    // Word 0 is the mark and is left out of the comparison, so equal characters match even when
    // the entries belong to different glyphs.
    if (words != bWords) return false;
    for (uint32_t k = 1; k < words; ++k)
        if (wordAt(store, at + k) != b[k]) return false;
    return true;
}

// The first 256 glyphs named by code page 437, for a font that had no table.
bool tableFromPlaces(GlyphStore* store) {
    // Two words a glyph, its mark and one character: 256 glyphs make 512 words. The room is
    // reserved before the list is emptied, so a failure changes nothing in it.
    const int32_t glyphs = store->glyphCount < bankGlyphs ? store->glyphCount : bankGlyphs;
    if (!reserveWords(store, static_cast<uint32_t>(glyphs) * 2u)) return false;
    store->characterWords = 0;
    for (int32_t g = 0; g < glyphs; ++g) {
        setWordAt(store, store->characterWords++, characterEntryMark | g);
        setWordAt(store, store->characterWords++, cp437Characters[g]);
    }
    store->table = tableUnicode;
    return true;
}

// The -1 for anything else, the terminating zero included, is what ends a run of digits in
// parseCharacterList.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lowest byte first whatever the machine's own order, so that get32 reads the same value back:
// 0x0102 becomes 02 01 00 00.
void put32(uint8_t* to, uint32_t value) {
    for (int i = 0; i < 4; ++i) to[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t get32(const uint8_t* from) {
    return static_cast<uint32_t>(from[0]) | static_cast<uint32_t>(from[1]) << 8 |
           static_cast<uint32_t>(from[2]) << 16 | static_cast<uint32_t>(from[3]) << 24;
}

// The paged store's window: the glyphs of it that are within the store's
// room, and where they stand in the paged memory.
uint32_t windowBytes(const GlyphStore* store) {
    // The last window may hang over the end: with room for 256 glyphs and a window of 24, the one
    // from glyph 240 has 16. A store without room gives 0, and nothing is copied.
    const int32_t left = store->glyphCapacity - store->windowFirst;
    const int32_t glyphs = left < store->windowGlyphs ? left : store->windowGlyphs;
    return glyphs > 0 ? static_cast<uint32_t>(glyphs) * static_cast<uint32_t>(store->rowStride) : 0;
}
uint32_t windowAt(const GlyphStore* store) {
    return static_cast<uint32_t>(store->windowFirst) * static_cast<uint32_t>(store->rowStride);
}

// A window whose rows were only read is as the paged memory has it already.
void putWindowBack(GlyphStore* store) {
    // The flag is left as it is; bringWindowIn clears it once other rows have come in.
    const uint32_t bytes = windowBytes(store);
    if (bytes && store->windowChanged)
        store->paging->put(store->farRows, windowAt(store), store->rows, bytes);
}

// One copy of the window's glyphs; the rest of the near block, past the
// store's room, holds no glyph that can be reached.
void bringWindowIn(GlyphStore* store) {
    const uint32_t bytes = windowBytes(store);
    if (bytes) store->paging->get(store->farRows, windowAt(store), store->rows, bytes);
    store->windowChanged = false;
}

void putZeros(GlyphStore* store, uint32_t at, uint32_t bytes) {
    static const uint8_t zeros[64] = {};
    while (bytes > 0) {
        const uint32_t part = bytes < sizeof zeros ? bytes : sizeof zeros;
        store->paging->put(store->farRows, at, zeros, part);
        at += part;
        bytes -= part;
    }
}

// Room for `capacity` glyphs `stride` bytes apart in the paged memory, every
// glyph held moved to its place there and the window brought in again from
// the first glyph.
bool repage(GlyphStore* store, int32_t capacity, int32_t stride) {
    const GlyphPaging* paging = store->paging;
    const uint32_t oldStride = static_cast<uint32_t>(store->rowStride);
    const uint32_t newStride = static_cast<uint32_t>(stride);
    const uint32_t held = static_cast<uint32_t>(store->glyphCapacity);
    const uint32_t bytes = static_cast<uint32_t>(capacity) * newStride;
    // The near block must hold at least one glyph of the new stride. This is tested before
    // anything moves.
    if (stride > 0 && store->nearBytes / newStride == 0) return false;
    // The moves below read the paged memory, so changes still in the window have to be there
    // first.
    putWindowBack(store);
    uint8_t glyph[mostGlyphRows];
    // The old block is released after the last glyph is copied, so a failed allocation leaves the
    // font where it was. With 16384 bytes held, 512 glyphs of 32 rows still fit and 768 need a new
    // block.
    if (bytes > store->farBytes) {
        const uintptr_t wider = paging->allocate(bytes);
        if (wider == 0) return false;
        for (uint32_t g = 0; g < held; ++g) {
            // Clearing the buffer makes the rows a glyph gains blank instead of leftovers from the
            // glyph before. The stride does not shrink, since reserveGlyphs asks for the old one
            // or a larger one.
            memset(glyph, 0, sizeof glyph);
            paging->get(store->farRows, g * oldStride, glyph, oldStride);
            paging->put(wider, g * newStride, glyph, newStride);
        }
        paging->release(store->farRows);
        store->farRows = wider;
        store->farBytes = bytes;
    } else if (newStride != oldStride) {
        // In place, from the last glyph down: each goes no lower than it was.
        for (uint32_t g = held; g-- > 0;) {
            // From 16 to 32 bytes, glyph 3 is read at 48 and written at 96 to 127, where glyphs 6
            // and 7 stood; both have moved by then. Going upwards would overwrite glyphs not yet
            // read.
            memset(glyph, 0, sizeof glyph);
            paging->get(store->farRows, g * oldStride, glyph, oldStride);
            paging->put(store->farRows, g * newStride, glyph, newStride);
        }
    }
    // The places past the glyphs held start blank.
    putZeros(store, held * newStride, bytes - held * newStride);
    store->glyphCapacity = capacity;
    store->rowStride = stride;
    // The same near block holds fewer glyphs at a wider stride: 1024 bytes are 64 glyphs of 16
    // rows or 32 of 32.
    store->windowGlyphs = static_cast<int32_t>(store->nearBytes / newStride);
    store->windowFirst = 0;
    bringWindowIn(store);
    return true;
}

}  // namespace

// Gives no memory back, so a store that owns blocks goes through freeGlyphStore instead. The store
// has no room for glyphs until reserveGlyphs makes some.
void initGlyphStore(GlyphStore* store) {
    memset(store, 0, sizeof *store);
    store->rowStride = narrowStride;
}

bool initPagedGlyphStore(GlyphStore* store, const GlyphPaging* paging, uint32_t nearBytes,
                         uint32_t farBytes) {
    initGlyphStore(store);
    store->rows = static_cast<uint8_t*>(malloc(nearBytes));
    if (store->rows == nullptr) return false;
    memset(store->rows, 0, nearBytes);
    store->farRows = paging->allocate(farBytes);
    // Each later failure gives back by hand what was taken before it: `paging` is still null here,
    // and freeGlyphStore would take the store for an unpaged one and leave the paged block held.
    if (store->farRows == 0) {
        free(store->rows);
        store->rows = nullptr;
        return false;
    }
    store->characters = static_cast<uint32_t*>(malloc(pagedWords * 4));
    if (store->characters == nullptr) {
        paging->release(store->farRows);
        free(store->rows);
        store->rows = nullptr;
        return false;
    }
    // Set last, once the near rows, the paged rows and the word window are there. The glyph
    // capacity stays 0, and the first reserveGlyphs sets up the window through repage.
    store->paging = paging;
    store->nearBytes = nearBytes;
    store->farBytes = farBytes;
    putZeros(store, 0, farBytes);
    return true;
}

// The pointer holds until a glyph outside the window is asked for. Rows written after asking with
// `changing` false may be lost when the window moves, as it is then not put back.
uint8_t* pagedGlyphRows(const GlyphStore* store, int32_t glyph, bool changing) {
    GlyphStore* paged = const_cast<GlyphStore*>(store);
    // One unsigned comparison for the glyphs on either side of the window.
    uint32_t place = static_cast<uint32_t>(glyph - store->windowFirst);
    // A glyph before the window gives a negative difference, which is a huge number unsigned and
    // so counts as outside too. The test for 0 keeps the remainder below from dividing by zero.
    if (place >= static_cast<uint32_t>(store->windowGlyphs) && store->windowGlyphs != 0) {
        // The window goes back to the paged memory and the one that holds
        // the glyph comes in: the store is the same font, only held otherwise.
        putWindowBack(paged);
        // Windows start at multiples of their size: with 64 glyphs to a window, glyph 200 brings
        // in the one from 192 and stands at place 8.
        place = static_cast<uint32_t>(glyph % store->windowGlyphs);
        paged->windowFirst = glyph - static_cast<int32_t>(place);
        bringWindowIn(paged);
    }
    // Must follow bringWindowIn, which clears the flag.
    if (changing) paged->windowChanged = true;
    return store->rows + place * static_cast<uint32_t>(store->rowStride);
}

void freeGlyphStore(GlyphStore* store) {
    // Changes in the window are dropped with the rest. The paged words exist only once
    // reserveWords has made room for them.
    if (store->paging != nullptr) {
        store->paging->release(store->farRows);
        if (store->farWords) store->paging->release(store->farWords);
    }
    free(store->rows);
    free(store->characters);
    free(store->details);
    // Leaves an empty, unpaged store, which may be freed again without harm.
    initGlyphStore(store);
}

bool reserveGlyphs(GlyphStore* store, int32_t glyphs, int16_t rows) {
    if (glyphs < 1 || glyphs > mostFontGlyphs || rows < 1 || rows > mostGlyphRows) return false;
    // Neither the stride nor the capacity goes down, so a call for less than the store has changes
    // nothing.
    const int32_t stride = rows > store->rowStride ? mostGlyphRows : store->rowStride;
    // Room for whole banks, so that every place the panel shows is a glyph.
    const int32_t banks = (glyphs + bankGlyphs - 1) / bankGlyphs * bankGlyphs;
    // 300 glyphs ask for (300 + 255) / 256 * 256 = 512 places.
    const int32_t capacity = banks > store->glyphCapacity ? banks : store->glyphCapacity;
    if (stride == store->rowStride && capacity == store->glyphCapacity) return true;
    // Comes after the test for enough room, so a store over fixed rows still accepts any size it
    // already has.
    if (store->fixedRows) return false;
    if (store->paging != nullptr) return repage(store, capacity, stride);
    const size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(stride);
    // With the stride unchanged, glyphs keep their offsets and the block can be copied whole.
    if (stride == store->rowStride) {
        uint8_t* grown = static_cast<uint8_t*>(
            grownBlock(store->rows, static_cast<size_t>(store->glyphCapacity) * stride, bytes));
        if (grown == nullptr) return false;
        store->rows = grown;
    } else {
        // Taller rows: every glyph moves to its wider place.
        uint8_t* wider = static_cast<uint8_t*>(malloc(bytes));
        if (wider == nullptr) return false;
        // The rows that a narrower glyph did not have start at zero. The store's stride stays the
        // old one until the loop is done, because it says how much of a glyph to copy.
        memset(wider, 0, bytes);
        for (int32_t g = 0; g < store->glyphCapacity; ++g)
            memcpy(wider + static_cast<size_t>(g) * stride, glyphRows(store, g),
                   static_cast<size_t>(store->rowStride));
        free(store->rows);
        store->rows = wider;
        store->rowStride = stride;
    }
    store->glyphCapacity = capacity;
    return true;
}

// Steps through a glyph's entries: the caller starts with *at = 0 and calls again until the count
// is 0. The characters must be used before the next call or any other reach into the words, which
// may replace them.
int glyphCharacterEntry(const GlyphStore* store, int32_t glyph, uint32_t* at,
                        const uint32_t** characters) {
    if (store->table != tableUnicode) {
        // By place: the first 256 glyphs, one character each.
        if (*at != 0 || glyph < 0 || glyph >= bankGlyphs) return 0;
        *at = 1;
        static uint32_t placed;
        placed = cp437Characters[glyph];
        *characters = &placed;
        return 1;
    }
    if (*at == 0) {
        *at = firstEntryAt(store, glyph) + 1;
    }
    // *at holds the next place plus one, so that 0 can mean the beginning. A glyph whose entries
    // of one and two characters start at word 0 moves it from 0 to 3 and then to 6; a mark of
    // another glyph or the list's end stops the walk.
    const uint32_t start = *at - 1;
    if (start >= store->characterWords || glyphOfMark(wordAt(store, start)) != glyph) return 0;
    // Measured before the pointer is taken, as looking for the next mark may move a paged store's
    // window.
    const uint32_t words = entryWords(store, start);
    *characters = wordsAt(store, start + 1, words - 1);
    *at = start + words + 1;
    return static_cast<int>(words - 1);
}

// The lowest glyph that has the character wins; -1 when none has it.
int32_t glyphForCharacter(const GlyphStore* store, uint32_t character) {
    if (store->table != tableUnicode) {
        for (int32_t g = 0; g < bankGlyphs && g < store->glyphCount; ++g)
            if (cp437Characters[g] == character) return g;
        return -1;
    }
    for (uint32_t at = 0; at < store->characterWords;) {
        const uint32_t words = entryWords(store, at);
        // Two words are a mark and one character. A sequence that merely contains the character
        // does not count.
        if (words == 2 && wordAt(store, at + 1) == character) return glyphOfMark(wordAt(store, at));
        at += words;
    }
    return -1;
}

// Replaces the glyph's entries by those in `words`, a list as parseCharacterList makes it. An
// entry names one glyph, so another glyph that had it loses it, and the first such glyph is
// reported. A count of 0 leaves the glyph without characters.
bool setGlyphCharacters(GlyphStore* store, int32_t glyph, const uint32_t* words, uint32_t count,
                        int32_t* takenFrom) {
    *takenFrom = -1;
    if (store->table != tableUnicode && !tableFromPlaces(store)) return false;
    // Room for the old list and the new entries together, more than may be needed, is taken before
    // any entry is dropped, so the rewriting below cannot run out halfway.
    if (!reserveWords(store, store->characterWords + count)) return false;
    // What the glyph and the others keep: every entry but the glyph's own
    // and those it now takes.
    uint32_t kept = 0;
    for (uint32_t at = 0; at < store->characterWords;) {
        const uint32_t entry = entryWords(store, at);
        const int32_t owner = glyphOfMark(wordAt(store, at));
        bool drop = owner == glyph;
        for (uint32_t n = 0; !drop && n < count;) {
            // The end of this new entry: its mark and what follows up to the next mark.
            uint32_t newWords = 1;
            while (n + newWords < count && !isMark(words[n + newWords])) ++newWords;
            if (sameEntry(store, at, entry, words + n, newWords)) {
                drop = true;
                if (*takenFrom < 0) *takenFrom = owner;
            }
            n += newWords;
        }
        if (!drop) {
            // Entries kept close up towards the start. `kept` is at most `at`, so a word is read
            // before its place is written over.
            for (uint32_t k = 0; k < entry; ++k) setWordAt(store, kept + k, wordAt(store, at + k));
            kept += entry;
        }
        at += entry;
    }
    store->characterWords = kept;
    // The new entries where the glyph's stand in glyph order.
    const uint32_t at = firstEntryAt(store, glyph);
    // Opens a gap of `count` words, last word first so that none is overwritten before it moves.
    // With 10 words kept, a gap of 3 at word 4 sends words 9 to 4 to places 12 to 7.
    for (uint32_t w = store->characterWords; w-- > at;)
        setWordAt(store, w + count, wordAt(store, w));
    // The marks in `words` stand for no glyph yet; here they get this one's number.
    for (uint32_t n = 0; n < count; ++n)
        setWordAt(store, at + n,
                  isMark(words[n]) ? characterEntryMark | static_cast<uint32_t>(glyph) : words[n]);
    store->characterWords += count;
    return true;
}

// Adds at the end without sorting, so entries must come in rising glyph order for firstEntryAt to
// find them. The first one also switches the store from naming by place to its own table.
bool appendCharacterEntry(GlyphStore* store, int32_t glyph, const uint32_t* characters, int count) {
    if (count < 1) return true;
    if (!reserveWords(store, store->characterWords + 1 + static_cast<uint32_t>(count)))
        return false;
    setWordAt(store, store->characterWords++, characterEntryMark | static_cast<uint32_t>(glyph));
    for (int i = 0; i < count; ++i) setWordAt(store, store->characterWords++, characters[i]);
    store->table = tableUnicode;
    return true;
}

// `from` must be the start of an entry. The owner is not looked at: an entry of any glyph from
// there on counts.
bool entryListed(const GlyphStore* store, uint32_t from, const uint32_t* characters, int count) {
    for (uint32_t at = from; at < store->characterWords;) {
        const uint32_t words = entryWords(store, at);
        if (words == static_cast<uint32_t>(count) + 1) {
            bool same = true;
            for (int i = 0; same && i < count; ++i)
                same = wordAt(store, at + 1 + static_cast<uint32_t>(i)) == characters[i];
            if (same) return true;
        }
        at += words;
    }
    return false;
}

void formatGlyphCharacters(const GlyphStore* store, int32_t glyph, char* text, size_t bytes) {
    if (bytes == 0) return;
    size_t length = 0;
    text[0] = 0;
    uint32_t at = 0;
    const uint32_t* characters = nullptr;
    static const char digits[] = "0123456789ABCDEF";
    for (int count; (count = glyphCharacterEntry(store, glyph, &at, &characters)) != 0;) {
        // A blank, then "U" and "+" and up to six digits a character.
        char part[1 + 8 * mostSequenceCharacters];
        size_t n = 0;
        if (length > 0) part[n++] = ' ';
        for (int i = 0; i < count && i < mostSequenceCharacters; ++i) {
            if (i == 0) part[n++] = 'U';
            part[n++] = '+';
            const uint32_t c = characters[i];
            // At least four digits: 0x41 is shown as 0041, 0x1F600 with five and 0x10FFFF with
            // six.
            int shown = c > 0xFFFFF ? 6 : c > 0xFFFF ? 5 : 4;
            for (int d = shown - 1; d >= 0; --d) part[n++] = digits[(c >> (4 * d)) & 15];
        }
        // An entry goes in whole or not at all, with one byte left for the terminator. In 12
        // bytes, U+0041 takes 6 and a second one with its blank would need 7 + 1 more, so the text
        // ends after the first.
        if (length + n + 1 > bytes) break;
        memcpy(text + length, part, n);
        length += n;
        text[length] = 0;
    }
}

// "U+0041 0043+0301" gives five words: a mark, 0x41, a mark, 0x43, 0x301. Blanks part entries, and
// a plus joins the characters of one sequence. Empty text is a valid list of 0 words; after a
// false result `words` may hold the part read so far.
bool parseCharacterList(const char* text, uint32_t* words, uint32_t maxWords, uint32_t* count) {
    *count = 0;
    const char* c = text;
    for (;;) {
        while (*c == ' ') ++c;
        if (*c == 0) return true;
        if (*count >= maxWords) return false;
        // A bare mark, since the glyph is not known here; setGlyphCharacters puts its number in.
        words[(*count)++] = characterEntryMark;
        int characters = 0;
        for (;;) {
            if ((c[0] == 'U' || c[0] == 'u') && c[1] == '+') c += 2;
            uint32_t value = 0;
            int digits = 0;
            for (int v; (v = hexValue(*c)) >= 0; ++c) {
                value = value * 16 + static_cast<uint32_t>(v);
                // Leading zeros count as digits too. The limit also keeps `value` within 24 bits,
                // far from overflowing.
                if (++digits > 6) return false;
            }
            // No digits means a stray sign or a plus with nothing after it, as in "U+41+".
            if (digits == 0 || value > lastUnicodeCharacter) return false;
            if (*count >= maxWords || ++characters > mostSequenceCharacters) return false;
            words[(*count)++] = value;
            if (*c != '+') break;
            ++c;
        }
        if (*c != ' ' && *c != 0) return false;
    }
}

// The record: glyph count, table, the words, the details' size, the details.
constexpr uint32_t detailsHeadBytes = 4 + 1 + 4 + 4;

// A table of 512 words without further details takes 13 + 2048 = 2061 bytes.
uint32_t fontDetailsBytes(const GlyphStore* store) {
    return detailsHeadBytes + store->characterWords * 4u + store->detailBytes;
}

void writeFontDetails(const GlyphStore* store, uint8_t* to) {
    writeFontDetailsPart(store, 0, to, fontDetailsBytes(store));
}

// Makes any stretch of the record by itself, so a caller can write it out in pieces without a
// block for the whole. offset + bytes must stay within fontDetailsBytes.
void writeFontDetailsPart(const GlyphStore* store, uint32_t offset, uint8_t* to, uint32_t bytes) {
    uint8_t head[detailsHeadBytes];
    put32(head, static_cast<uint32_t>(store->glyphCount));
    head[4] = store->table;
    put32(head + 5, store->characterWords);
    put32(head + 9, store->detailBytes);
    const uint32_t wordsEnd = detailsHeadBytes + store->characterWords * 4u;
    // A byte among the words is cut out of its word lowest byte first, as put32 would lay it: byte
    // 18 is 5 past the head, so it is the second byte of word 1.
    for (uint32_t b = offset; b < offset + bytes; ++b)
        *to++ = b < detailsHeadBytes ? head[b]
                : b < wordsEnd ? static_cast<uint8_t>(wordAt(store, (b - detailsHeadBytes) / 4) >>
                                                      (8 * ((b - detailsHeadBytes) % 4)))
                               : store->details[b - wordsEnd];
}

namespace {

void partOf(void* context, uint32_t offset, uint8_t* to, uint32_t bytes) {
    memcpy(to, static_cast<const uint8_t*>(context) + offset, bytes);
}

}  // namespace

bool readFontDetails(GlyphStore* store, const uint8_t* from, uint32_t bytes) {
    // The cast is there to pass the record as a context; partOf only reads from it.
    return readFontDetailsFrom(store, bytes, partOf, const_cast<uint8_t*>(from));
}

bool readFontDetailsFrom(GlyphStore* store, uint32_t bytes,
                         void (*part)(void* context, uint32_t offset, uint8_t* to, uint32_t bytes),
                         void* context) {
    if (bytes < detailsHeadBytes) return false;
    uint8_t head[detailsHeadBytes];
    part(context, 0, head, detailsHeadBytes);
    const int32_t glyphs = static_cast<int32_t>(get32(head));
    const uint32_t words = get32(head + 5);
    const uint32_t detailBytes = get32(head + 9);
    // The store must have room for the record's glyphs beforehand, as reading the details does not
    // make any for rows.
    if (glyphs < 1 || glyphs > store->glyphCapacity ||
        bytes != detailsHeadBytes + words * 4u + detailBytes || !reserveWords(store, words))
        return false;
    uint8_t* details = detailBytes ? static_cast<uint8_t*>(malloc(detailBytes)) : nullptr;
    if (detailBytes && details == nullptr) return false;
    if (detailBytes) part(context, detailsHeadBytes + words * 4u, details, detailBytes);
    // The last step that can fail. The glyph count, the table and the words change after it, so a
    // false result leaves them as they were.
    const bool detailsSet = setStoreDetails(store, details, detailBytes);
    free(details);
    if (!detailsSet) return false;
    store->glyphCount = glyphs;
    store->table = head[4];
    store->characterWords = words;
    // 64 bytes are 16 words, which is why the loop goes by 16.
    uint8_t some[64];
    for (uint32_t w = 0; w < words; w += 16) {
        const uint32_t n = words - w < 16 ? words - w : 16;
        part(context, detailsHeadBytes + 4 * w, some, n * 4);
        for (uint32_t k = 0; k < n; ++k) setWordAt(store, w + k, get32(some + 4 * k));
    }
    return true;
}

bool setStoreDetails(GlyphStore* store, const uint8_t* details, uint32_t bytes) {
    // Unchanged details cost no allocation. With 0 bytes the comparison is skipped, as both
    // pointers may be null.
    if (bytes == store->detailBytes && (bytes == 0 || memcmp(details, store->details, bytes) == 0))
        return true;
    uint8_t* copy = nullptr;
    if (bytes) {
        // The copy is complete before the old block goes, so a failure keeps the old details. The
        // caller's block stays the caller's.
        copy = static_cast<uint8_t*>(malloc(bytes));
        if (copy == nullptr) return false;
        memcpy(copy, details, bytes);
    }
    free(store->details);
    store->details = copy;
    store->detailBytes = bytes;
    return true;
}
