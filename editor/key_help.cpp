// The key help page: in text mode (80 x 25, the adapter's own font), the
// browser's keys on the left and the glyph editor's on the right, each line
// from their command tables, and the mouse below them.
#include "editor/key_help.h"

#include "editor/help_area.h"
#include "editor/key_table.h"
#include "platform/bios.h"

namespace {

constexpr uint8_t titleColour = 0x0F;
constexpr uint8_t headingColour = 0x0E;
constexpr uint8_t keyColour = 0x0A;
constexpr uint8_t textColour = 0x07;
constexpr uint8_t firstKeyRow = 2;
constexpr uint8_t mouseRow = 22;

constexpr const char* mouseLines[] = {
    "Mouse, browser: a click selects, on the selected glyph edits it; a drag or",
    "Shift+click marks a range; the wheel moves a row.  Editor: a click toggles,",
    "a drag paints, the right button clears.  A click on a legend key is the key.",
};

void writeAt(uint8_t row, uint8_t column, const char* text, uint8_t colour) {
    setCursor(row, column, 0);
    writeTextAttr(text, colour, 0);
}

// The table's help lines from `column` on: the keys, then what they do.
void listCommands(const Command* commands, size_t count, uint8_t column) {
    uint8_t row = firstKeyRow;
    for (size_t i = 0; i < count && row < mouseRow; ++i) {
        const char* help = commands[i].help;
        if (!help) continue;
        char keys[helpKeyColumns];
        size_t n = 0;
        while (help[n] != '\t') {
            keys[n] = help[n];
            ++n;
        }
        keys[n] = 0;
        writeAt(row, column, keys, keyColour);
        writeAt(row, static_cast<uint8_t>(column + helpKeyColumns), help + n + 1, textColour);
        ++row;
    }
}

const Legend* browserTable;
const Legend* editorTable;

}  // namespace

void useKeyHelpTables(const Legend& browser, const Legend& editor) {
    browserTable = &browser;
    editorTable = &editor;
}

void showKeyHelp() {
    // Drawn again whole after a close's question answered no.
    do {
        setVideoMode(videoModeText80x25);
        writeAt(0, 0, "GLYMORA keys                                        any key goes back",
                titleColour);
        writeAt(1, 0, "Font browser", headingColour);
        writeAt(1, 40, "Glyph editor", headingColour);
        listCommands(browserTable->commands, browserTable->count, 0);
        listCommands(editorTable->commands, editorTable->count, 40);
        for (uint8_t k = 0; k < sizeof mouseLines / sizeof *mouseLines; ++k)
            writeAt(static_cast<uint8_t>(mouseRow + k), 0, mouseLines[k], textColour);
    } while (!waitForWholeKey());
    setVideoMode(videoModeEga640x350);
}
