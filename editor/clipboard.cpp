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
#include "platform/program.h"

namespace {

// One glyph needs no memory of its own; more take it from the heap.
uint8_t oneGlyph[mostGlyphRows];
uint8_t* copiedRows = nullptr;  // copiedGlyphs glyphs, copiedStride bytes apart
int32_t copiedGlyphs = 0;
int32_t copiedStride = 0;
// Their characters' entries as a store keeps them, the marks numbering the
// glyphs from 0.
uint32_t* copiedWords = nullptr;
uint32_t copiedWordCount = 0;

void forgetCopy() {
    if (copiedRows != oneGlyph) free(copiedRows);
    free(copiedWords);
    copiedRows = nullptr;
    copiedWords = nullptr;
    copiedGlyphs = 0;
    copiedWordCount = 0;
}

// The words of copied glyph `index`'s entries: from *first, *count of them.
void copiedEntriesOf(int32_t index, uint32_t* first, uint32_t* count) {
    uint32_t at = 0;
    while (at < copiedWordCount && copiedWords[at] != (characterEntryMark | index)) ++at;
    uint32_t end = at;
    while (end < copiedWordCount &&
           (!(copiedWords[end] & characterEntryMark) || copiedWords[end] == copiedWords[at]))
        ++end;
    *first = at;
    *count = end - at;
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
    copiedRows = count == 1 ? oneGlyph : static_cast<uint8_t*>(malloc(rowBytes));
    copiedWords = words ? static_cast<uint32_t*>(malloc(words * sizeof *copiedWords)) : nullptr;
    if (!copiedRows || (words && !copiedWords)) {
        forgetCopy();
        return false;
    }
    memcpy(copiedRows, glyphRows(store, first), rowBytes);
    for (int32_t g = first; g <= last; ++g) {
        uint32_t at = 0;
        const uint32_t* characters;
        for (int n; (n = glyphCharacterEntry(store, g, &at, &characters)) > 0;) {
            copiedWords[copiedWordCount++] = characterEntryMark | static_cast<uint32_t>(g - first);
            memcpy(copiedWords + copiedWordCount, characters, static_cast<size_t>(n) * 4);
            copiedWordCount += static_cast<uint32_t>(n);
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
    for (int32_t i = 0; i < count; ++i) {
        uint32_t first, words;
        copiedEntriesOf(i, &first, &words);
        if (!fontLacksAll(store, copiedWords + first, words)) continue;
        if (!detailsNoted) noteFontDetails();
        detailsNoted = true;
        int32_t takenFrom;
        setGlyphCharacters(store, at + i, copiedWords + first, words, &takenFrom);
    }
    const int32_t rows = copiedStride < store->rowStride ? copiedStride : store->rowStride;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t glyph = at + i;
        noteGlyph(glyph);
        uint8_t* to = glyphRows(store, glyph);
        memset(to, 0, static_cast<size_t>(store->rowStride));
        memcpy(to, copiedRows + i * copiedStride, static_cast<size_t>(rows));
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
