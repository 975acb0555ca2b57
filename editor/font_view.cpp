// The one way from a change of the font to the screen: the commands and the
// history say what changed, and this draws every view that shows it (the
// info box, the edit grid's rows, the panel slots and the tile preview, and
// the grid's pixels while the glyph editor is open), each in its own area,
// in the order the screens show them.
#include "editor/font_view.h"

#include "editor/edit_grid.h"
#include "editor/help_area.h"
#include "editor/info_box.h"
#include "editor/panel.h"
#include "editor/tile_preview.h"
#include "editor/workspace.h"

void showFontChange(const FontChange& change) {
    if (change.shows & showsName) {
        drawFontInfo();
    } else if (change.shows & showsHeight) {
        showCharHeightInfo();
    }
    if (change.shows & showsHeight)
        showGridHeight(change.gridHeightWas, change.grid == gridPixelsBack);
    if (change.glyph == everyGlyph) {
        showWholePanel();
        if (change.grid >= gridOneCell) drawEditGrid();
        return;
    }
    showGlyph(change.glyph);
    if (change.glyph != selectedGlyph()) return;
    switch (change.grid) {
        case gridOneCell:
            writeGridCell(change.glyph, change.cell.column, change.cell.row);
            break;
        case gridCellsAsText:
            consoleGridCells();
            break;
        case gridWhole:
            drawEditGrid();
            break;
        default:
            break;
    }
}

void showWholePanel() {
    showWorkingBanner();
    drawFontPanel();
    drawTilePreview();
    showLegendInUse();
}

void showGlyph(int32_t glyph) {
    redrawGlyph(glyph);
    if (tilePreviewShows(glyph)) drawTilePreview();
}
