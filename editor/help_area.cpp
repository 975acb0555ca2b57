// The help area: the legend of the keys in use, the WORKING banner, the
// prompts' lines and the messages that wait for a key.
#include "editor/help_area.h"

#include <stdlib.h>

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

// What stands in the help area over the legend in use, so that a close's
// question answered no can put it back: the prompt's line on the first row
// (null when none stands), whether the prompt blanked the second, the field
// of the last line entry on the first row and a progress message written
// over them (null for none).
struct PromptField {
    const char* text;
    int16_t cells;
    uint8_t column;
};
struct ShownPrompt {
    const char* line;
    bool secondRowBlank;
    PromptField field;
    const char* progress;
};
ShownPrompt shownPrompt = {};

// The question a close asks, and whether it stands: a second close ends.
int (*exitQuestion)() = nullptr;
bool askingAtClose = false;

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
    if (windowCloses) shownPrompt = {firstRow, true, {}, nullptr};
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(firstRow, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpFirstRow, column, workPage);
}

// What stands is kept only where a close can come to ask over it.
void notePrompt(const char* firstRow) {
    if (windowCloses) shownPrompt = {firstRow, false, {}, nullptr};
}

void forgetPrompt() {
    if (windowCloses) shownPrompt = {};
}

void notePromptField(uint8_t row, uint8_t column, int16_t cells, const char* text) {
    if (windowCloses && shownPrompt.line != nullptr && row == helpFirstRow)
        shownPrompt.field = {text, cells, column};
}

void noteProgressMessage(const char* message) {
    if (windowCloses) shownPrompt.progress = message;
}

void showHelpAreaAgain() {
    showLegendInUse();
    if (shownPrompt.line == nullptr) return;
    if (shownPrompt.secondRowBlank) {
        setCursor(helpSecondRow, helpColumn, workPage);
        writeText(helpBlankLine, colourLightGrey, workPage);
    }
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(shownPrompt.line, colourLightGrey, workPage);
    const PromptField& field = shownPrompt.field;
    if (field.text != nullptr) {
        setCursor(helpFirstRow, field.column, workPage);
        consoleWrite("%-*.*s", field.cells, field.cells, field.text);
    }
    if (shownPrompt.progress == nullptr) return;
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(shownPrompt.progress, colourLightGrey, workPage);
}

void showHelpRowsBlank() {
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    setCursor(helpFirstRow, helpColumn, workPage);
}

void showNoMemoryError() {
    static constexpr char noMemory[] =
        "ERROR: Not enough memory for that. (Press A key To Continue)                ";
    static_assert(sizeof noMemory - 1 == 76, "the error line is 76 cells");
    do {
        setCursor(helpSecondRow, helpColumn, workPage);
        writeText(noMemory, colourLightGrey, workPage);
    } while (!waitForWholeKey());
}

bool waitForWholeKey() {
    if (readKey() != keyExtended || !isCloseScan(readKey())) return true;
    askExitAtClose();
    showHelpAreaAgain();
    return false;
}

void setExitQuestion(int (*question)()) {
    if (windowCloses) exitQuestion = question;
}

void askExitAtClose() {
    if (exitQuestion == nullptr) return;
    if (askingAtClose) exit(0);
    askingAtClose = true;
    const ShownPrompt covered = shownPrompt;
    const bool ends = exitQuestion() != 0;
    shownPrompt = covered;
    askingAtClose = false;
    // A yes ends the program as the window's close: at once, status 0.
    if (ends) exit(0);
}

bool askYesNo(const char* question, uint8_t row, bool alone) {
    if (alone)
        showHelpRowsBlank();
    else
        setCursor(row, helpColumn, workPage);
    consoleWrite("%s", question);
    uint8_t answer = 0;
    while (answer != 'Y' && answer != 'N') {
        answer = readKey();
        if (answer == keyExtended) {
            if (!isCloseScan(readKey())) continue;
            // The question again where it stood, after the exit question's no.
            askExitAtClose();
            showHelpAreaAgain();
            if (alone)
                showHelpRowsBlank();
            else
                setCursor(row, helpColumn, workPage);
            consoleWrite("%s", question);
            continue;
        }
        if (answer >= 'a' && answer <= 'z') answer = static_cast<uint8_t>(answer - 'a' + 'A');
        if (answer == keyEnter) answer = 'N';
    }
    consoleWrite("%c", answer);
    return answer == 'Y';
}
