// The tile preview box: eight glyphs of the bank shown at real size, four
// over four, with black lines below them down to the lowest row any height
// reaches.
#include "editor/tile_preview.h"

#include "editor/panel.h"
#include "editor/screen.h"
#include "editor/workspace.h"

namespace {

constexpr int16_t previewLeft = 597;
constexpr int16_t previewTop = 203;
constexpr int16_t previewRight = 629;
// The preview's black lines run down to 203 + charHeight + this row.
constexpr int16_t previewLastBlankRow = 17;
constexpr uint8_t previewTopRow[4] = {128, 129, 130, 131};
constexpr uint8_t previewBottomRow[4] = {161, 162, 163, 164};

bool halfHeight() {
    return workspace.charHeight > glyphStoreRows;
}

}  // namespace

void drawTilePreview() {
    const int16_t height = shownRows();
    for (int k = 0; k < 4; ++k)
        drawGlyphAt(previewTopRow[k], static_cast<int16_t>(previewLeft + 8 * k), previewTop);
    for (int k = 0; k < 4; ++k)
        drawGlyphAt(previewBottomRow[k], static_cast<int16_t>(previewLeft + 8 * k),
                    static_cast<int16_t>(previewTop + height));
    // Black lines below, down to 203 + height + 17; at half height down to
    // the lowest any height draws (236), so that no taller preview shows
    // through a shorter one.
    const int16_t last = static_cast<int16_t>(
        previewTop + (halfHeight() ? glyphStoreRows : height) + previewLastBlankRow);
    for (int16_t y = static_cast<int16_t>(previewTop + 2 * height); y <= last; ++y)
        drawLine(previewLeft, y, previewRight, y, colourBlack);
}

bool tilePreviewShows(int32_t glyph) {
    const int32_t place = glyph - workspace.bankStart;
    for (int i = 0; i < 4; ++i)
        if (place == previewTopRow[i] || place == previewBottomRow[i]) return true;
    return false;
}
