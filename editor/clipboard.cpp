// The clipboard: glyphs copied with their rows and the Unicode characters
// they stand for. It outlives font loads, so that glyphs go from one font
// into another.
#include "editor/clipboard.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "editor/edit_place.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/selection.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/far_memory.h"
#include "platform/program.h"

namespace {

// One glyph needs no memory of its own; more take it beyond the program's
// (platform/far_memory.h), as many as a whole font has.
uint8_t oneGlyph[mostGlyphRows];
FarBlock copiedRows = 0;  // copiedGlyphs glyphs, copiedStride bytes apart
int32_t copiedGlyphs = 0;
int32_t copiedStride = 0;
// Their characters' entries as a store keeps them, the marks numbering the
// glyphs from 0, there too.
FarBlock copiedWords = 0;
uint32_t copiedWordCount = 0;

void forgetCopy() {
    farFree(copiedRows);
    farFree(copiedWords);
    copiedRows = 0;
    copiedWords = 0;
    copiedGlyphs = 0;
    copiedWordCount = 0;
}

uint32_t copiedWord(uint32_t at) {
    uint32_t word;
    farRead(copiedWords, at * 4, &word, 4);
    return word;
}

// The words of copied glyph `index`'s entries, `*count` of them, in memory
// of the program's own that the caller frees (null for none, or without the
// memory); `*at` goes on from the entries of the glyphs before it.
uint32_t* copiedEntriesOf(int32_t index, uint32_t* at, uint32_t* count) {
    const uint32_t mark = characterEntryMark | static_cast<uint32_t>(index);
    for (uint32_t word; *at < copiedWordCount; ++*at)
        if (((word = copiedWord(*at)) & characterEntryMark) && word >= mark) break;
    uint32_t end = *at;
    while (end < copiedWordCount &&
           (!(copiedWord(end) & characterEntryMark) || copiedWord(end) == mark))
        ++end;
    *count = end - *at;
    uint32_t* words = *count ? static_cast<uint32_t*>(malloc(*count * 4)) : nullptr;
    if (words) farRead(copiedWords, *at * 4, words, *count * 4);
    if (!words) *count = 0;
    *at = end;
    return words;
}

// Whether the font shows none of the single characters among `count` words
// of entries (and there is one).
bool fontLacksAll(const GlyphStore* store, const uint32_t* words, uint32_t count) {
    bool any = false;
    for (uint32_t k = 0; k + 1 < count; ++k) {
        const bool single = (words[k] & characterEntryMark) &&
                            (k + 2 >= count || (words[k + 2] & characterEntryMark));
        if (!single) continue;
        any = true;
        if (glyphForCharacter(store, words[k + 1]) >= 0) return false;
    }
    return any;
}

}  // namespace

bool copyGlyphs(int32_t first, int32_t last) {
    const GlyphStore* store = workspace.glyphStore;
    forgetCopy();
    const int32_t count = last - first + 1;
    uint32_t words = 0;
    for (int32_t g = first; g <= last; ++g) {
        uint32_t at = 0;
        const uint32_t* characters;
        for (int n; (n = glyphCharacterEntry(store, g, &at, &characters)) > 0;)
            words += static_cast<uint32_t>(n) + 1;
    }
    const size_t rowBytes = static_cast<size_t>(count) * static_cast<size_t>(store->rowStride);
    if (count > 1) copiedRows = farAllocate(static_cast<uint32_t>(rowBytes));
    if (words) copiedWords = farAllocate(words * 4);
    if ((count > 1 && !copiedRows) || (words && !copiedWords)) {
        forgetCopy();
        return false;
    }
    for (int32_t g = first; g <= last; ++g) {
        const uint8_t* rows = glyphRowsToRead(store, g);
        if (count == 1)
            memcpy(oneGlyph, rows, static_cast<size_t>(store->rowStride));
        else
            farWrite(copiedRows, static_cast<uint32_t>((g - first) * store->rowStride), rows,
                     static_cast<uint32_t>(store->rowStride));
    }
    for (int32_t g = first; g <= last; ++g) {
        uint32_t at = 0;
        const uint32_t* characters;
        for (int n; (n = glyphCharacterEntry(store, g, &at, &characters)) > 0;) {
            const uint32_t mark = characterEntryMark | static_cast<uint32_t>(g - first);
            farWrite(copiedWords, copiedWordCount * 4, &mark, 4);
            farWrite(copiedWords, (copiedWordCount + 1) * 4, characters,
                     static_cast<uint32_t>(n) * 4);
            copiedWordCount += static_cast<uint32_t>(n) + 1;
        }
    }
    copiedGlyphs = count;
    copiedStride = store->rowStride;
    return true;
}

bool copySelection() {
    int32_t first = selectedGlyph(), last = first;
    selectedRange(&first, &last);
    if (copyGlyphs(first, last)) return true;
    showNoMemoryError();
    return false;
}

bool pasteGlyphs(const EditPlace* place) {
    if (copiedGlyphs == 0) return false;
    GlyphStore* store = workspace.glyphStore;
    const int32_t at = selectedGlyph();
    const int32_t room = store->glyphCount - at;
    const int32_t count = copiedGlyphs < room ? copiedGlyphs : room;
    beginStep(false);
    // The characters first (the font's details are noted before any glyph):
    // a glyph pasted takes its characters where the font shows none of them.
    bool detailsNoted = false;
    uint32_t wordAt = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t words;
        uint32_t* entries = copiedEntriesOf(i, &wordAt, &words);
        if (fontLacksAll(store, entries, words)) {
            if (!detailsNoted) noteFontDetails();
            detailsNoted = true;
            int32_t takenFrom;
            setGlyphCharacters(store, at + i, entries, words, &takenFrom);
        }
        free(entries);
    }
    const int32_t rows = copiedStride < store->rowStride ? copiedStride : store->rowStride;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t glyph = at + i;
        noteGlyph(glyph);
        uint8_t copied[mostGlyphRows];
        if (copiedGlyphs == 1)
            memcpy(copied, oneGlyph, static_cast<size_t>(rows));
        else
            farRead(copiedRows, static_cast<uint32_t>(i * copiedStride), copied,
                    static_cast<uint32_t>(rows));
        uint8_t* to = glyphRows(store, glyph);
        memset(to, 0, static_cast<size_t>(store->rowStride));
        memcpy(to, copied, static_cast<size_t>(rows));
        showFontChange({glyph, 0, place ? gridWhole : gridOutlinesBack, 0, {}});
    }
    endStep(place);
    if (count < copiedGlyphs) {
        char note[64];
        snprintf(note, sizeof note, "pasted %ld glyphs; %ld past the font's end left out",
                 static_cast<long>(count), static_cast<long>(copiedGlyphs - count));
        reportNote(note);
    }
    return true;
}
