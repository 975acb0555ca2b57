// Ctrl+U: the Unicode characters the selected glyph stands for, typed on
// the prompt line.
#include <stdio.h>
#include <string.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace {

constexpr char charactersPrompt[] =
    "Characters                                                                  ";
static_assert(sizeof charactersPrompt - 1 == 76, "the prompt line is 76 cells");
constexpr uint8_t charactersFieldColumn = 13;
// The field runs to the help area's last column (77), clear of the frame.
constexpr int16_t charactersFieldLength = helpColumn + 76 - charactersFieldColumn;
constexpr char charactersError[] =
    "ERROR: Characters are U+XXXX, apart by blanks. (Press A key To Continue)    ";
static_assert(sizeof charactersError - 1 == 76, "the error line is 76 cells");
// Room for the words of every entry the field can hold.
constexpr uint32_t mostTypedWords = charactersFieldLength;

}  // namespace

// The entry's buffers live on the stack, only while the prompt does: on DOS
// what the program's data leaves of its segment is the history's.
void editGlyphCharacters() {
    char field[charactersFieldLength + 1];
    char shown[charactersFieldLength + 1];
    uint32_t typedWords[mostTypedWords];
    GlyphStore* store = workspace.glyphStore;
    const int32_t glyph = selectedGlyph();
    formatGlyphCharacters(store, glyph, shown, sizeof shown);
    memcpy(field, shown, sizeof field);
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(charactersPrompt, colourLightGrey, workPage);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(helpBlankLine, colourLightGrey, workPage);
    // The current characters stand in the field, to be edited.
    setCursor(helpFirstRow, charactersFieldColumn, workPage);
    consoleWrite("%s", field);
    setCursor(helpFirstRow, charactersFieldColumn, workPage);
    // Esc leaves the characters as they are; the caller puts the legend back.
    if (!editLine(field, charactersFieldLength)) return;
    // The same text back changes nothing (a font without a table keeps none).
    if (strcmp(field, shown) == 0) return;
    uint32_t count = 0;
    if (!parseCharacterList(field, typedWords, mostTypedWords, &count)) {
        setCursor(helpSecondRow, helpColumn, workPage);
        writeText(charactersError, colourLightGrey, workPage);
        waitForWholeKey();
        return;
    }
    noteFontDetails();
    int32_t takenFrom = -1;
    if (!setGlyphCharacters(store, glyph, typedWords, count, &takenFrom)) {
        showNoMemoryError();
        return;
    }
    if (takenFrom >= 0) {
        char note[64];
        snprintf(note, sizeof note, "characters taken from glyph %ld (%lXh)",
                 static_cast<long>(takenFrom), static_cast<unsigned long>(takenFrom));
        reportNote(note);
    }
}
