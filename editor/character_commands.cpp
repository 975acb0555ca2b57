// Ctrl+U: the Unicode characters the selected glyph stands for, typed on
// the prompt line; Ctrl+G: the glyph of a character typed there.
#include "editor/character_commands.h"

#include <stdio.h>
#include <string.h>

#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"
#include "text/cp437.h"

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
    showPromptLines(charactersPrompt, charactersFieldColumn);
    // The current characters stand in the field, to be edited.
    consoleWrite("%s", field);
    setCursor(helpFirstRow, charactersFieldColumn, workPage);
    // Esc leaves the characters as they are; the caller puts the legend back.
    if (!editLine(field, charactersFieldLength)) return;
    // The same text back changes nothing (a font without a table keeps none).
    if (strcmp(field, shown) == 0) return;
    uint32_t count = 0;
    if (!parseCharacterList(field, typedWords, mostTypedWords, &count)) {
        do {
            setCursor(helpSecondRow, helpColumn, workPage);
            writeText(charactersError, colourLightGrey, workPage);
        } while (!waitForWholeKey());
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

namespace {

constexpr char goToPrompt[] =
    "Go to character (A, 41 or 1F0 a glyph, U+0416)                              ";
static_assert(sizeof goToPrompt - 1 == 76, "the prompt line is 76 cells");
constexpr uint8_t goToFieldColumn = 50;
constexpr int16_t goToFieldLength = 10;
constexpr char goToLacking[] =
    "ERROR: The font has no glyph for that. (Press A key To Continue)            ";
static_assert(sizeof goToLacking - 1 == 76, "the error line is 76 cells");

// A hexadecimal number of at least `leastDigits` digits and nothing after,
// or -1.
int32_t parseHex(const char* text, int leastDigits) {
    int32_t value = 0;
    int digits = 0;
    for (; *text; ++text, ++digits) {
        const char c = *text;
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0 || value > 0x10FFFF) return -1;
        value = value * 16 + digit;
    }
    return digits >= leastDigits ? value : -1;
}

// The glyph the entry names: a character typed alone (by the font's table),
// two hexadecimal digits or more (a glyph number) or U+ and the code point;
// -1 when the font has none.
int32_t glyphNamed(const char* text) {
    const GlyphStore* store = workspace.glyphStore;
    if ((text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        const int32_t code = parseHex(text + 2, 1);
        return code < 0 ? -1 : glyphForCharacter(store, static_cast<uint32_t>(code));
    }
    if (text[0] && !text[1])
        return glyphForCharacter(store, cp437Characters[static_cast<uint8_t>(text[0])]);
    const int32_t glyph = parseHex(text, 2);
    return glyph < store->glyphCount ? glyph : -1;
}

}  // namespace

int32_t askGlyphToGoTo() {
    static char entry[goToFieldLength + 1];
    entry[0] = 0;
    showPromptLines(goToPrompt, goToFieldColumn);
    // Esc, or nothing typed, leaves the selection.
    if (!editLine(entry, goToFieldLength) || !entry[0]) return -1;
    const int32_t glyph = glyphNamed(entry);
    if (glyph >= 0) return glyph;
    do {
        setCursor(helpSecondRow, helpColumn, workPage);
        writeText(goToLacking, colourLightGrey, workPage);
    } while (!waitForWholeKey());
    return -1;
}
