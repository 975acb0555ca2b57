// The range of glyphs marked in the browser, as the commands on glyphs and
// the info box read it.
#include "editor/selection.h"

#include <stdio.h>

#include "editor/workspace.h"

int32_t rangeAnchor = -1;

bool selectedRange(int32_t* first, int32_t* last) {
    if (rangeAnchor < 0) return false;
    const int32_t selected = selectedGlyph();
    int32_t from = rangeAnchor < selected ? rangeAnchor : selected;
    int32_t to = rangeAnchor < selected ? selected : rangeAnchor;
    // A font that has become shorter keeps what is left of the range.
    if (to >= workspace.glyphStore->glyphCount) to = workspace.glyphStore->glyphCount - 1;
    if (from > to) return false;
    *first = from;
    *last = to;
    return true;
}

void describeRange(char* text, size_t bytes) {
    int32_t first, last;
    text[0] = 0;
    if (!selectedRange(&first, &last)) return;
    const long count = static_cast<long>(last - first + 1);
    snprintf(text, bytes, "range %02lXh-%02lXh (%ld glyph%s)", static_cast<unsigned long>(first),
             static_cast<unsigned long>(last), count, count == 1 ? "" : "s");
}
