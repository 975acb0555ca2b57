// The one way from a change of the font to the screen: the commands and the
// history say what changed, and this draws every view that shows it (the
// info box, the edit grid's rows, the panel slots and the tile preview, and
// the grid's pixels while the glyph editor is open).
#include "editor/font_view.h"

#include "editor/edit_grid.h"
#include "editor/glyph_editor.h"
#include "editor/panel.h"
#include "editor/rom_fonts.h"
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
        // The panel's redraw takes the help area (its WORKING banner, then
        // the browser's legend), which the glyph editor then takes back.
        drawFontPanel();
        if (change.grid >= gridOneCell) {
            drawEditGrid();
            showEditorHelp();
        }
        return;
    }
    redrawGlyph(change.glyph);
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
