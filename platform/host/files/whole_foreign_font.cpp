// The whole of the font that the last foreign font read gave, as a glyph
// store: what the loader's window shows beyond the 256 slots.
#include "fontfile/font_model.h"
#include "platform/files.h"
#include "platform/host/files/foreign_font.h"

bool readWholeForeignFont(const uint8_t* slots, int16_t height, GlyphStore* store) {
    constexpr int slotCount = 256;
    host::WholeFont whole;
    if (!host::wholeFontFor(slots, slotCount, height, &whole)) return false;
    if (!reserveGlyphs(store, whole.count, height)) return false;
    store->glyphCount = whole.count;
    for (int g = 0; g < whole.count; ++g)
        for (int r = 0; r < height; ++r)
            glyphRows(store, g)[r] = whole.rows[static_cast<size_t>(g) * height + r];
    // The map comes in glyph order, as the store takes its entries.
    store->table = tableUnicode;
    for (const host::WholeFont::Entry& entry : whole.map) {
        const uint32_t character = entry.character;
        if (!appendCharacterEntry(store, entry.glyph, &character, 1)) {
            freeGlyphStore(store);
            initGlyphStore(store);
            return false;
        }
    }
    return true;
}
