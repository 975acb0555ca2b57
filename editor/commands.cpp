// The key loop that the browser and the glyph editor share, and the history
// step each command makes.
#include "editor/commands.h"

#include <stdio.h>

#include "editor/edit_place.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/screen.h"
#include "editor/selection.h"
#include "editor/workspace.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace {

uint8_t upperCase(uint8_t key) {
    return (key >= 'a' && key <= 'z') ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

// Relies on the order of the adapter classes: each one above adapterEgaColour counts as VGA.
bool isVga() {
    return workspace.adapterClass > adapterEgaColour;
}

// A change of glyph `glyph`, noted for the history and shown as `grid` says.
void changeGlyph(const Command& command, int32_t glyph, EditPlace* place) {
    // Must come before the change, while the glyph still has its old rows for the history.
    noteGlyph(glyph);
    if (command.flags & byTransform) {
        // Works in place from row 0 and is told only the character height, not the store's row
        // stride.
        command.transform(glyphRow(glyph, 0), workspace.charHeight);
    } else {
        command.run(place);
    }
    showFontChange({glyph, 0, command.grid, 0, place ? *place : EditPlace{}});
}

}  // namespace

// The flag must match as well as the code, since the two kinds of key share numbers: 42h is a
// typed B, but F8 when it follows a 0.
const Command* commandFor(const Command* commands, size_t count, uint8_t code, bool extended) {
    for (size_t i = 0; i < count; ++i)
        if (commands[i].code == code && ((commands[i].flags & extendedKey) != 0) == extended)
            return &commands[i];
    return nullptr;
}

uint8_t commandKey = 0;

void runCommand(const Command& command, EditPlace* place) {
    commandKey = command.code;
    if (command.flags & onGlyphs) {
        int32_t first = selectedGlyph(), last = first;
        // Returns before beginStep, so a browser command without a range makes no step. With
        // `place` set, the range is not asked for and first and last stay the selected glyph.
        if (!place && !selectedRange(&first, &last)) return;
        beginStep(false);
        for (int32_t glyph = first; glyph <= last; ++glyph) changeGlyph(command, glyph, place);
        endStep(place);
        return;
    }
    if (command.flags & wholeFontStep) beginStep(true);
    // This reads the union as `run`, so a command with byTransform must have onGlyphs too and
    // leave above. A null `run` counts as not done.
    const bool done = (command.flags & vgaOnly) && !isVga() ? false
                      : command.run                         ? command.run(place)
                                                            : false;
    // Closes the step even when the command was skipped or gave false, so that each beginStep has
    // its endStep.
    if (command.flags & wholeFontStep) endStep(nullptr);
    // A font just loaded or saved is the one to compare later changes with.
    if (done && (command.flags & marksUnchanged)) markFontUnchanged();
}

uint8_t runCommandLoop(const CommandMode& mode, EditPlace* place) {
    for (;;) {
        // Back at the loop, no prompt stands in the help area.
        forgetPrompt();
        mode.eachPass(place);
        showWhereUserIs();
        MouseEvent mouse;
        if (waitForKeyOrMouse(&mouse)) {
            uint8_t leave = 0;
            if (mode.mouse(mouse, place, &leave)) return leave;
            continue;
        }
        // Only this hook may be null; eachPass and mouse are called untested.
        if (mode.beforeKey) mode.beforeKey(place);
        uint8_t code = readKey();
        const bool extended = code == keyExtended;
        // A scan code must not go through upperCase: 68h (Alt+F1) would turn into 48h (the up
        // arrow).
        code = extended ? readKey() : upperCase(code);
        if (extended && isCloseScan(code)) {
            uint8_t row, column;
            getCursor(workPage, &row, &column);
            askExitAtClose();
            showLegendInUse();
            setCursor(row, column, workPage);
            continue;
        }
        const Command* command = commandFor(mode.commands, mode.count, code, extended);
        if (command == nullptr) continue;
        // Given back without being run, so commandKey keeps its earlier value.
        if (command->flags & leavesMode) return command->code;
        runCommand(*command, place);
    }
}

void showWhereUserIs() {
    char line[fileNameBufferBytes + 40];
    char range[rangeTextBytes];
    const int32_t glyph = selectedGlyph();
    describeRange(range, sizeof range);
    if (range[0]) {
        snprintf(line, sizeof line, "GLYMORA - %s - %s", shownFontName(), range);
    } else {
        // Glyph 65 reads "character 65 (41h)".
        snprintf(line, sizeof line, "GLYMORA - %s - character %ld (%02lXh)", shownFontName(),
                 static_cast<long>(glyph), static_cast<unsigned long>(glyph));
    }
    // With a range, the characters of no one glyph are added.
    const TitleFacts facts = {range[0] ? nullptr : workspace.glyphStore, glyph, fontChanged(),
                              fontState()};
    showTitleLine(line, facts);
}
