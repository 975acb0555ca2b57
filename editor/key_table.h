// What the browser's and the glyph editor's key tables share: a key's text
// in the legend, and the legend rows drawn from a table.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A key's text in the help area's legend: `text` (null for a key without
// one) on the legend's first or second row (text rows 20 and 22), `column`
// cells right of the help column. Each key table's entries start with one.
struct LegendText {
    const char* text;
    uint8_t row : 1;
    uint8_t column : 7;
};

// Legend row `row` of a table of `count` entries `stride` bytes apart,
// `cells` cells wide (blanks with each key's text at its column), in
// `colour` from the help column.
void writeLegendRow(const LegendText* first, size_t count, size_t stride, uint8_t row,
                    uint8_t cells, uint8_t colour);

// The index of the entry whose legend text covers screen pixel (x, y) in
// the help area, or -1.
int legendEntryAt(const LegendText* first, size_t count, size_t stride, int16_t x, int16_t y);

template <typename Key, size_t count>
void writeLegendRow(const Key (&keys)[count], uint8_t row, uint8_t cells, uint8_t colour) {
    static_assert(offsetof(Key, legend) == 0, "a key table entry starts with its legend text");
    writeLegendRow(&keys[0].legend, count, sizeof(Key), row, cells, colour);
}

// The key whose legend text lies under screen pixel (x, y), or null.
template <typename Key, size_t count>
const Key* legendKeyAt(const Key (&keys)[count], int16_t x, int16_t y) {
    static_assert(offsetof(Key, legend) == 0, "a key table entry starts with its legend text");
    const int entry = legendEntryAt(&keys[0].legend, count, sizeof(Key), x, y);
    return entry < 0 ? nullptr : &keys[entry];
}
