// The help area: the legend of the keys in use, the WORKING banner, the
// prompts' lines and the messages that wait for a key.
#include "editor/help_area.h"

#include "editor/key_table.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

Legend legendInUse = {};

constexpr char workingBanner[] =
    "                       WORKING. Please Wait....                             ";

static_assert(sizeof workingBanner - 1 == 76);

}  // namespace

void useLegend(const Legend& legend) {
    legendInUse = legend;
}

void showLegend(const Legend& legend) {
    legendInUse = legend;
    showLegendInUse();
}

void showLegendInUse() {
    const Legend& legend = legendInUse;
    if (!legend.commands) return;
    const LegendText* first = &legend.commands[0].legend;
    writeLegendRow(first, legend.count, sizeof(Command), 0, legend.cells[0], legend.colour);
    if (workspace.adapterClass <= adapterEgaColour) {
        for (size_t i = 0; i < legend.count; ++i) {
            const Command& key = legend.commands[i];
            if (!(key.flags & vgaOnly)) continue;
            setCursor(helpFirstRow, static_cast<uint8_t>(helpColumn + key.legend.column), workPage);
            writeText(key.legend.text, colourLightGrey, workPage);
        }
    }
    writeLegendRow(first, legend.count, sizeof(Command), 1, legend.cells[1], legend.colour);
}

void showWorkingBanner() {
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(workingBanner, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
}

void showPromptLines(const char* firstRow, uint8_t column) {
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(firstRow, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpFirstRow, column, workPage);
}

void showNoMemoryError() {
    static constexpr char noMemory[] =
        "ERROR: Not enough memory for that. (Press A key To Continue)                ";
    static_assert(sizeof noMemory - 1 == 76, "the error line is 76 cells");
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(noMemory, colourLightGrey, workPage);
    waitForWholeKey();
}

void waitForWholeKey() {
    if (readKey() == keyExtended) readKey();
}
